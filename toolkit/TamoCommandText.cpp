#include "TamoCommandText.h"

TamoCommandText* TamoCommandText::create(const std::string& text) {
    TamoCommandText* object = new TamoCommandText();
    object->mText = text;
    object->autorelease();
    return object;
}
