#pragma once
// A menu item whose looks are pictures named by frame (from the sprite-frame cache) or by
// file.

#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
  public:
    static MenuItemImage* create();
    // Null, logged, when the normal picture is missing. Empty names mean no such look.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled = "");
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Ref* target, SEL_MenuHandler selector);
    bool init() override;

  protected:
    MenuItemImage() = default;
};

}  // namespace engine
