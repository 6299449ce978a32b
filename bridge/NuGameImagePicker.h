#pragma once
// Picking an image into a file through the host.

#include <string>

class NuGameImagePickerHandler {
  public:
    virtual ~NuGameImagePickerHandler() = default;
    virtual void onNuGameImagePickerResult(const char* path) = 0;
};

class NuGameImagePicker {
  public:
    static NuGameImagePicker* sharedInstance();

    // Keeps the handler (not owned) for the result, then asks the host.
    void pickImageToFile(NuGameImagePickerHandler* handler, std::string path, int size);
    void pickImageToFile(NuGameImagePickerHandler* handler, std::string path) {
        pickImageToFile(handler, path, 0);
    }
    NuGameImagePickerHandler* getHandler() const { return handler_; }

  private:
    NuGameImagePicker() = default;
    NuGameImagePickerHandler* handler_ = nullptr;  // not owned
};
