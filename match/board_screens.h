// What the board tells the screens around it. The screens sit above the board, so the
// board declares here what it needs of them; the match HUD and the menu implement it,
// and the scenes that build them tell the board where to find them.
#pragma once

namespace mf {

// The match HUD, as the controller drives it.
class matchHud {
public:
    // On screen: the keys stand in for its play area only then.
    virtual bool shown() const = 0;
    virtual void setNowScore() = 0;
    virtual void setMaxScore() = 0;
    virtual void setBar() = 0;
    // The drop the controller counted raised the player level (matchModel::drop).
    virtual void levelUp() = 0;
    virtual void costColorTool() = 0;
    virtual void costBoomTool() = 0;
    virtual void showMyself() = 0;
    virtual void hideMyself() = 0;
    virtual void closeMyself() = 0;

protected:
    ~matchHud() = default;
};

// The menu, shown again when the player leaves a match.
class matchMenu {
public:
    virtual void showMyself() = 0;

protected:
    ~matchMenu() = default;
};

// Where the board finds the screens: each gives the live screen, or null while its scene
// is not loaded (or before it was ever built).
struct boardScreens {
    static inline matchHud* (*hud)() = nullptr;
    static inline matchMenu* (*menu)() = nullptr;

    static matchHud* liveHud() { return hud ? hud() : nullptr; }
    static matchMenu* liveMenu() { return menu ? menu() : nullptr; }
};

}  // namespace mf
