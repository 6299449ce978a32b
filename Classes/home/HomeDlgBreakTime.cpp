#include "home/HomeDlgBreakTime.h"

HomeDlgBreakTime* HomeDlgBreakTime::open(engine::Node* parent) {
    return dynamic_cast<HomeDlgBreakTime*>(DlgMessageBox::createDialog(parent, kLayoutFile));
}
