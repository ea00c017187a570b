// The controller reaches the screens around it only through the board's own interfaces:
// this suite links the board layer alone, with stand-ins for the match HUD and the menu.
#include "match/board_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_scene_fixture.h"
#include "engine/engine.h"
#include "match/game_manage.h"

namespace mf {
namespace {

// Checks that leaving a match reaches the HUD and the menu only through the two lookups in
// boardScreens. The fakes record what is called on them, and two globals decide what each lookup
// returns. The test switches those globals between the fakes and null, then calls backMenu on a
// controller that was given nothing but a models object. The lookups must be installed before
// backMenu runs and taken out after each test.
struct fakeHud : matchHud {
    bool isShown = true;
    std::vector<std::string> calls;
    bool shown() const override { return isShown; }
    void setNowScore() override { calls.push_back("setNowScore"); }
    void setMaxScore() override { calls.push_back("setMaxScore"); }
    void setBar() override { calls.push_back("setBar"); }
    void levelUp() override { calls.push_back("levelUp"); }
    void costColorTool() override { calls.push_back("costColorTool"); }
    void costBoomTool() override { calls.push_back("costBoomTool"); }
    void showMyself() override { calls.push_back("showMyself"); }
    void hideMyself() override { calls.push_back("hideMyself"); }
    void closeMyself() override { calls.push_back("closeMyself"); }
};
struct fakeMenu : matchMenu {
    int shows = 0;
    void showMyself() override { ++shows; }
};

// What the lookups hand to the board: null while that screen counts as not loaded.
fakeHud* gHud = nullptr;
fakeMenu* gMenu = nullptr;

// The models object is needed because the test parents a piece to it and backMenu empties it.
void buildController(eng::Scene&) {
    auto* gm = eng::Object::create("gameManage")->add<gameManage>();
    gm->models.reset(eng::Object::create("models"));
}

class BoardScreensTest : public board_testing::BoardSceneFixture {
protected:
    static void SetUpTestSuite() { startSuite("boardScreensTest", buildController); }
    void SetUp() override {
        BoardSceneFixture::SetUp();
        gHud = &hud_;
        gMenu = &menu_;
        // The lambdas read the globals at call time, so a test can switch a screen to null without
        // installing the lookup again.
        boardScreens::hud = []() -> matchHud* { return gHud; };
        boardScreens::menu = []() -> matchMenu* { return gMenu; };
    }
    void TearDown() override {
        // The lookups outlive the fixture, while hud_ and menu_ are its members, so a lookup left
        // in place would return a dangling pointer.
        boardScreens::hud = nullptr;
        boardScreens::menu = nullptr;
    }

    fakeHud hud_;
    fakeMenu menu_;
};

TEST_F(BoardScreensTest, LeavingTheMatchClosesTheHudAndShowsTheMenuWhereTheyAreLoaded) {
    const struct {
        const char* name;
        bool loaded;
    } cases[] = {{"both loaded", true}, {"neither loaded", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hud_.calls.clear();
        menu_.shows = 0;
        gHud = c.loaded ? &hud_ : nullptr;
        gMenu = c.loaded ? &menu_ : nullptr;
        // Without a fresh piece in each round the child count would be zero from the start and
        // prove nothing.
        eng::Object::create("piece")->setParent(gm().models.get(), false);
        gm().backMenu();
        EXPECT_EQ(gm().models->childCount(), 0u) << "the board is cleared either way";
        EXPECT_EQ(hud_.calls,
                  c.loaded ? std::vector<std::string>{"closeMyself"} : std::vector<std::string>{});
        EXPECT_EQ(menu_.shows, c.loaded ? 1 : 0);
    }
}

}  // namespace
}  // namespace mf
