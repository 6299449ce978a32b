// Dialogs over a running screen, with real touches, the real back key path and GL-backed
// pictures on a headless surface.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/RegisterNodeLoader.h"
#include "common/BackBtnManager.h"
#include "common/DialogBaseAdapter.h"
#include "common/DlgMessageBox.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GLWindow.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ResourceResolver.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ControlButton.h"
#include "support/DirectorFixture.h"
#include "support/HeadlessSurface.h"
#include "support/TestPaths.h"
#include "support/TouchScript.h"

namespace {

// An ordinary dialog (like the pause dialog): its close button and the back key hide it.
class TestPauseDialog : public DialogBase {
  public:
    ENGINE_CREATE_FUNC(TestPauseDialog)
    bool onAssignMember(engine::Ref* target, const char* name, engine::Node* node) override {
        if (target != this || std::strcmp(name, "mBtnClose") != 0) return false;
        return assignButton(name, node);
    }
    engine::ControlHandler onResolveControlSelector(engine::Ref* target, const char* name,
                                                    engine::Node* node) override {
        return std::strcmp(name, "onBtnClose:") == 0
                   ? engine::ControlHandler(this, &TestPauseDialog::onBtnClose)
                   : engine::ControlHandler();
    }
    ~TestPauseDialog() override {
        if (journal) journal->push_back("dialog gone");
    }
    void onBtnClose(engine::Ref* sender, unsigned int event) {
        ++closes;
        if (mAdapter) mAdapter->hideDialog();
        if (journal) journal->push_back(mAdapter ? "hidden, adapter kept" : "hidden");
    }
    // An answer of a message box opened over this dialog: closes this dialog too.
    void onMessage(int result) { onBtnClose(nullptr, 0); }
    void onBackBtnClicked() override { onBtnClose(nullptr, 0); }
    int closes = 0;
    // Where a dialog of this class writes what happens to it, while a test sets it.
    static std::vector<std::string>* journal;
};

std::vector<std::string>* TestPauseDialog::journal = nullptr;

// The screen's owner: counts taps on the screen's own menu item.
class ScreenOwner : public engine::Layer, public engine::LayoutSelectorResolver {
  public:
    ENGINE_CREATE_FUNC(ScreenOwner)
    engine::MenuHandler onResolveMenuItemSelector(engine::Ref* target, const char* name,
                                                  engine::Node* node) override {
        // The name is not looked at, so any menu item in the layout counts as a screen tap.
        return engine::MenuHandler(this, &ScreenOwner::onScreenItem);
    }
    engine::ControlHandler onResolveControlSelector(engine::Ref*, const char*, engine::Node*) override {
        return engine::ControlHandler();
    }
    void onScreenItem(engine::Ref* sender) { ++screenTaps; }
    // Keeps each result in order instead of just the last, so a box that reports twice shows up as
    // an extra entry.
    void onResult(int result) { results.push_back(result); }
    int screenTaps = 0;
    std::vector<int> results;
};

class DialogTest : public testing_support::DirectorFixture {
  protected:
    // Runs once for the whole suite: the tests share one surface, the search paths and the
    // registered class. Layouts that name TestPauseDialog can be built only after this
    // registration.
    static void SetUpTestSuite() {
        window = testing_support::openHeadlessSurface();
        testing_support::addAssetFolders({"/images"});
        engine::ResourceResolver::addSearchPath(testing_support::testDataDir() + "/layouts");
        RegisterNodeLoader::Inst()->registerClass<TestPauseDialog>("TestPauseDialog",
                                                                   engine::LayoutClass::Node);
    }
    // The window is static, so it is closed explicitly after the last test instead of at program
    // exit.
    static void TearDownTestSuite() { window.reset(); }

    void SetUp() override {
        // The base fixture goes first, because the code below needs its director.
        DirectorFixture::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so tests may rely on the
        // window and the screen.
        ASSERT_TRUE(window);
        owner = ScreenOwner::create();
        engine::LayoutReader reader(RegisterNodeLoader::Inst()->getNodeLoaderLibrary());
        // Passing owner lets the layout's menu items resolve their selectors to onScreenItem.
        screen = reader.readNodeGraphFromFile("dlg_screen.ccbi", owner);
        ASSERT_TRUE(screen);
        owner->addChild(screen);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(owner);
        director->runWithScene(scene);
        frames(1);
        touches = std::make_unique<testing_support::TouchScript>(director->getTouchDispatcher());
    }
    void TearDown() override {
        // The script was built on the director's touch dispatcher, so it goes before the base
        // fixture tears down.
        touches.reset();
        DirectorFixture::TearDown();
    }

    static engine::Point centreOf(engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        // Converting through the node's transforms makes taps land right wherever the node sits
        // and however it is scaled. A node of 80 by 40 starts from its local point (40, 20).
        return node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
    }
    static engine::ControlButton* button(DialogBase* dialog, const char* name) {
        auto it = dialog->getButtonMap().find(name);
        // Gives null for an unknown name, where operator[] on a map would insert an entry.
        return it == dialog->getButtonMap().end() ? nullptr : it->second;
    }
    DlgMessageBox* openMessageBox(engine::Node* parent) {
        // Null when the layout cannot be loaded or its root is no message box, so callers assert
        // on the result before using it.
        auto* box = dynamic_cast<DlgMessageBox*>(DlgMessageBox::createDialog(parent, "dlg_message.ccbi"));
        // Results go to the screen's owner whatever the parent is, even when the box is opened
        // over another dialog.
        if (box) box->setHandler(FastDelegate<void(int)>(owner, &ScreenOwner::onResult));
        return box;
    }

    static std::unique_ptr<engine::GLWindow> window;
    ScreenOwner* owner = nullptr;
    engine::Node* screen = nullptr;
    std::unique_ptr<testing_support::TouchScript> touches;
};

std::unique_ptr<engine::GLWindow> DialogTest::window;

TEST_F(DialogTest, TheDimLayerBlocksTheScreenWhileTheDialogButtonsWork) {
    const engine::Point screenItem(100, 560);
    touches->tap(1, screenItem);
    ASSERT_EQ(owner->screenTaps, 1) << "the screen's menu works with no dialog";

    const std::size_t childrenBefore = owner->getChildrenCount();
    DialogBaseAdapter* adapter = DialogBaseAdapter::create();
    auto* pause = dynamic_cast<TestPauseDialog*>(adapter->showDialog(owner, "dlg_pause.ccbi"));
    ASSERT_TRUE(pause);
    EXPECT_EQ(adapter->getMainLayer(), owner);
    EXPECT_EQ(pause->getPosition(), engine::Point(480, 320));
    EXPECT_FLOAT_EQ(pause->getScale(), 0.95f);
    ASSERT_TRUE(button(pause, "mBtnClose"));
    EXPECT_EQ(button(pause, "mBtnClose")->getTouchPriority(), -130);

    touches->tap(2, screenItem);
    EXPECT_EQ(owner->screenTaps, 1) << "swallowed by the dim layer";
    frames(15);
    EXPECT_FLOAT_EQ(pause->getScale(), 1.0f) << "scaled up in 0.2 s";
    std::vector<std::string> journal;
    TestPauseDialog::journal = &journal;
    touches->tap(3, centreOf(button(pause, "mBtnClose")));
    TestPauseDialog::journal = nullptr;
    // Closed once; the dim layer and its dialog go as soon as the button's call returns.
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden", "dialog gone"}));
    EXPECT_EQ(owner->getChildrenCount(), childrenBefore);
    frames(1);
    touches->tap(4, screenItem);
    EXPECT_EQ(owner->screenTaps, 2) << "the screen works again once the dialog is gone";
}

// Drawn for real: once the dialog has scaled up, the screen under it (dim included) is one
// picture, which looks as the live screen did and costs the fill of one screen instead of the
// screen and the dim. A lost GL context loses the picture: the screen is drawn live until it is
// taken again.
TEST_F(DialogTest, OnceTheDialogStandsStillTheScreenUnderItIsOnePictureThatLooksTheSame) {
    engine::GLRenderer gl;
    ASSERT_TRUE(gl.init());
    gl.setFrameSize(window->getDrawableWidth(), window->getDrawableHeight());
    director->setRenderer(&gl);
    struct Unset {
        engine::Director* d;
        ~Unset() { d->setRenderer(nullptr); }
    } unset{director};
    frames(1);
    const std::uint64_t screenAlone = gl.getCoveredPixelsLastFrame();
    ASSERT_GT(screenAlone, 0u);

    DialogBaseAdapter* adapter = DialogBaseAdapter::create();
    ASSERT_TRUE(adapter->showDialog(owner, "dlg_pause.ccbi"));
    frames(13);  // scaled up (0.2 s), not yet a picture
    ASSERT_EQ(adapter->getBackdrop(), nullptr);
    const std::uint64_t live = gl.getCoveredPixelsLastFrame();
    engine::Image before, after;
    ASSERT_TRUE(gl.readDesignArea(before));
    frames(5);
    ASSERT_NE(adapter->getBackdrop(), nullptr);
    ASSERT_TRUE(gl.readDesignArea(after));
    constexpr std::uint64_t kScreen = 960 * 640;
    EXPECT_EQ(gl.getCoveredPixelsLastFrame(), live - screenAlone)
        << "the dim and the screen became one picture";
    ASSERT_EQ(before.getData().size(), after.getData().size());
    int worst = 0;
    for (std::size_t i = 0; i < before.getData().size(); ++i)
        worst = std::max(worst, std::abs(int(before.getData()[i]) - int(after.getData()[i])));
    EXPECT_LE(worst, 2) << "the picture looks as the live screen under the dialog";
    EXPECT_GE(live, screenAlone + kScreen);

    engine::RenderTexture::reloadAll();
    frames(1);
    EXPECT_EQ(adapter->getBackdrop(), nullptr) << "the picture went with the context";
    EXPECT_EQ(gl.getCoveredPixelsLastFrame(), live);
    frames(1);
    EXPECT_NE(adapter->getBackdrop(), nullptr) << "taken again";
    // A larger window: the picture is taken again with the screen's pixels.
    gl.setFrameSize(1440, 960);
    frames(2);
    ASSERT_NE(adapter->getBackdrop(), nullptr);
    EXPECT_EQ(adapter->getBackdrop()->getPixelsWide(), 1440);
    EXPECT_EQ(adapter->getBackdrop()->getPixelsHigh(), 960);
    // Held as a caller would hold it: hiding lets go of the picture, and of the layer itself
    // once nothing else holds it.
    const engine::RefPtr<DialogBaseAdapter> keep(adapter);
    adapter->hideDialog();
    EXPECT_EQ(adapter->getBackdrop(), nullptr);
}

TEST_F(DialogTest, OkReportsOneOnceAndRemovesTheDialog) {
    const std::size_t childrenBefore = owner->getChildrenCount();
    DlgMessageBox* box = openMessageBox(owner);
    ASSERT_TRUE(box);
    // The dim layer and the dialog hang under a single new child of the owner.
    EXPECT_EQ(owner->getChildrenCount(), childrenBefore + 1);
    EXPECT_EQ(button(box, "mBtnOk")->getTouchPriority(), -132);
    touches->tap(1, centreOf(button(box, "mBtnOk")));
    // Comparing the whole vector also proves that the result was reported once.
    EXPECT_EQ(owner->results, std::vector<int>{1});
    frames(1);
    EXPECT_EQ(owner->getChildrenCount(), childrenBefore) << "dim layer and dialog are gone";
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), nullptr);
}

TEST_F(DialogTest, CloseAndTheBackKeyReportZero) {
    DlgMessageBox* box = openMessageBox(owner);
    ASSERT_TRUE(box);
    touches->tap(1, centreOf(button(box, "mBtnClose")));
    EXPECT_EQ(owner->results, std::vector<int>{0});
    // Lets the first box be released before a second one is opened on the same owner.
    frames(1);

    box = openMessageBox(owner);
    ASSERT_TRUE(box);
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), box);
    BackBtnManager::Inst()->process();
    // The first 0 came from the close button and the second from the back key; the list keeps
    // growing through the test.
    EXPECT_EQ(owner->results, (std::vector<int>{0, 0}));
}

TEST_F(DialogTest, AMessageBoxOverADialogTakesTheBackKeyFirst) {
    DialogBaseAdapter* adapter = DialogBaseAdapter::create();
    auto* pause = dynamic_cast<TestPauseDialog*>(adapter->showDialog(owner, "dlg_pause.ccbi"));
    ASSERT_TRUE(pause);
    DlgMessageBox* box = openMessageBox(pause);
    ASSERT_TRUE(box);
    BackBtnManager::Inst()->process();
    EXPECT_EQ(owner->results, std::vector<int>{0});
    EXPECT_EQ(pause->closes, 0) << "one back press closes only the message box";
    frames(1);
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), pause);
    std::vector<std::string> journal;
    TestPauseDialog::journal = &journal;
    BackBtnManager::Inst()->process();
    TestPauseDialog::journal = nullptr;
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden", "dialog gone"}))
        << "the second press closes the dialog";
}

// Whoever calls into a dialog (a button, the back key, a message box's answer) keeps it alive
// for the call, so a dialog may hide itself from inside one; it goes as soon as the call
// returns, and the dialogs over it lose their dim layer with it.
TEST_F(DialogTest, ADialogHiddenFromItsOwnCallbackLivesUntilTheCallReturnsAndNoLonger) {
    enum class Way { CloseButton, BackKey, MessageBoxAnswer };
    for (const Way way : {Way::CloseButton, Way::BackKey, Way::MessageBoxAnswer}) {
        SCOPED_TRACE(static_cast<int>(way));
        std::vector<std::string> journal;
        TestPauseDialog::journal = &journal;
        DialogBaseAdapter* adapter = DialogBaseAdapter::create();
        auto* pause = dynamic_cast<TestPauseDialog*>(adapter->showDialog(owner, "dlg_pause.ccbi"));
        ASSERT_TRUE(pause);
        DlgMessageBox* box = nullptr;
        if (way == Way::MessageBoxAnswer) {
            box = dynamic_cast<DlgMessageBox*>(DlgMessageBox::createDialog(pause, "dlg_message.ccbi"));
            ASSERT_TRUE(box);
            box->setHandler(FastDelegate<void(int)>(pause, &TestPauseDialog::onMessage));
        }
        frames(30);  // scaled up and the frame's pool drained: only the screen's tree holds them
        ASSERT_EQ(pause->getReferenceCount(), 1u);
        switch (way) {
            case Way::CloseButton:
                touches->tap(1, centreOf(button(pause, "mBtnClose")));
                break;
            case Way::BackKey:
                BackBtnManager::Inst()->process();
                break;
            case Way::MessageBoxAnswer:
                touches->tap(1, centreOf(button(box, "mBtnOk")));
                break;
        }
        EXPECT_EQ(journal, (std::vector<std::string>{"hidden", "dialog gone"}));
        EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), nullptr);
        TestPauseDialog::journal = nullptr;
        frames(1);
    }
}

TEST_F(DialogTest, AMessageBoxWithoutHandlerStillCloses) {
    auto* box = dynamic_cast<DlgMessageBox*>(DlgMessageBox::createDialog(owner, "dlg_message.ccbi"));
    ASSERT_TRUE(box);
    // Fetched before the tap and read before any frame runs, while the closed box and its adapter
    // still exist.
    DialogBaseAdapter* adapter = box->getAdapter();
    touches->tap(1, centreOf(button(box, "mBtnOk")));
    EXPECT_EQ(adapter->getMainLayer(), nullptr);
    EXPECT_TRUE(owner->results.empty());
}

TEST_F(DialogTest, ADialogWhoseLayoutCannotLoadAttachesNothing) {
    const std::size_t childrenBefore = owner->getChildrenCount();
    EXPECT_EQ(DlgMessageBox::createDialog(owner, "no_such_dialog.ccbi"), nullptr);
    // This file loads, but its root is an ordinary screen, so creation has to fail after the
    // layout was read.
    EXPECT_EQ(DlgMessageBox::createDialog(owner, "dlg_screen.ccbi"), nullptr) << "a root that is no dialog";
    EXPECT_EQ(owner->getChildrenCount(), childrenBefore);
    // The same point as the screen's menu item in the first test: a leftover dim layer would
    // swallow this tap.
    touches->tap(1, engine::Point(100, 560));
    EXPECT_EQ(owner->screenTaps, 1) << "no dim layer is left swallowing touches";
}

}  // namespace
