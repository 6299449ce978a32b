#include "toolkit/TamoScrollViewLoader.h"

#include "engine/base/Log.h"
#include "toolkit/TamoScrollView.h"
#include "toolkit/TamoUtil.h"

TamoScrollViewLoader::TamoScrollViewLoader()
    : engine::NodeLoader(engine::LayoutClass::Node, []() -> engine::Node* {
          TamoScrollView* view = TamoScrollView::create();
          // Until the reader is done with it, a size from the file sizes the view, not the content.
          if (view) view->setLoadingFromLayout(true);
          return view;
      }) {}

bool TamoScrollViewLoader::onHandleCustomProperty(engine::Node* node,
                                                  const engine::LayoutCustomProperty& property) {
    auto* view = dynamic_cast<TamoScrollView*>(node);
    if (!view) return false;
    const engine::LayoutCustomValue& value = property.value;
    if (property.name == "container" && value.kind == engine::LayoutCustomValue::Kind::Text) {
        engine::Node* container = TamoUtil::loadLayout(value.text, nullptr);
        if (!container) {
            engine::log::error("TamoScrollViewLoader", "container layout %s did not load",
                               value.text.c_str());
            return true;
        }
        view->setContainer(container);
        return true;
    }
    if (property.name == "scale" && value.kind == engine::LayoutCustomValue::Kind::Number) {
        view->setScale(static_cast<float>(value.number));
        return true;
    }
    // Read for compatibility with existing files; the view always clips, bounces by its margins
    // and keeps its vertical direction.
    return property.name == "clipsToBounds" || property.name == "bounces" || property.name == "direction";
}
