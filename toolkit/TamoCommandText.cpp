/*
 * Wraps a copy of a command-set text in a reference-counted object.
 */
#include "toolkit/TamoCommandText.h"

TamoCommandText* TamoCommandText::create(const std::string& text) {
    TamoCommandText* object = new TamoCommandText();
    object->mText = text;
    return engine::finishCreate(object, true);
}
