#include "app/check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "balls/board_piece.h"
#include "data/common_data.h"
#include "data/game_data.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "match/game_manage.h"
#include "match/trough_control.h"
#include "scenes/board_templates.h"
#include "scenes/game.h"
#include "screens/main_manage.h"
#include "screens/menu_manage.h"
#include "screens/pause_manage.h"

namespace mf {

namespace {

using eng::Object;
using eng::Vec3;

constexpr int kCodeBall = 0, kCodeFreeBall = 1, kCodeBoom = 2, kCodeDragon = 3;
// The current ball's rail, as the controller bounds it.
constexpr float kRail = 2.3f;
// Above the waiting ball's height a piece has been thrown out over the walls: the biggest
// ball waiting there reaches about 0.9 higher.
constexpr float kAboveWaiting = 1.5f;
// A growing ball overshoots its size by a fifth, for a moment pressing into what it touches.
constexpr float kGrowthOvershoot = 1.2f;
// How far a piece may have moved between the save and the end of the frame: one or two
// physics steps at its speed, plus a little for the pull of gravity.
constexpr float kStepsPerFrame = 2 * 0.02f;
constexpr float kSaveSlack = 0.01f;
// Pieces moved by tweens (a glide into a partner, the win move) may be anywhere on the way.
constexpr float kTweenedReach = 3.0f;
// Slower than this a piece counts as at rest (a settled pile still creeps a little).
constexpr float kAtRest = 0.05f;

// The behaviours of one object, found in one pass over its components. Looking them up
// one by one would cost a run of dynamic casts each time, and the check asks often.
struct Parts {
    int code = -1;
    const boardPiece* piece = nullptr;
    const eng::Body* body = nullptr;
    const eng::Shape* collider = nullptr;
    const eng::CircleShape* circle = nullptr;
};

// Filled afresh for every checked frame: objects are freed only at the end of a frame.
std::unordered_map<const Object*, Parts> gParts;

const Parts& partsOf(const Object* obj) {
    auto [it, fresh] = gParts.try_emplace(obj);
    Parts& p = it->second;
    if (!fresh || !obj) return p;
    for (const auto& c : obj->components()) {
        if (!c->alive()) continue;
        const eng::Component* comp = c.get();
        const std::type_info& t = typeid(*comp);
        if (t == typeid(eng::Body))
            p.body = static_cast<const eng::Body*>(comp);
        else if (auto* col = dynamic_cast<const eng::Shape*>(comp); col && !p.collider) {
            p.collider = col;
            p.circle = dynamic_cast<const eng::CircleShape*>(col);
        } else if (auto* piece = dynamic_cast<const boardPiece*>(comp); piece && !p.piece) {
            p.piece = piece;
        }
    }
    switch (p.piece ? p.piece->kind() : pieceKind::none) {
        case pieceKind::ball:
            p.code = kCodeBall;
            break;
        case pieceKind::freeBall:
            p.code = kCodeFreeBall;
            break;
        case pieceKind::boom:
            p.code = kCodeBoom;
            break;
        case pieceKind::dragon:
            p.code = kCodeDragon;
            break;
        case pieceKind::none:
            break;
    }
    return p;
}

int codeOf(const Object* obj) {
    return obj ? partsOf(obj).code : -1;
}

const char* kindName(int code) {
    switch (code) {
        case kCodeBall:
            return "number ball";
        case kCodeFreeBall:
            return "colour ball";
        case kCodeBoom:
            return "bomb";
        case kCodeDragon:
            return "dragon";
        default:
            return "object";
    }
}

int layerOf(const Object* obj) {
    const Parts& p = partsOf(obj);
    return p.piece && p.piece->isBall() ? p.piece->getLayer() : 0;
}

const ballStage* ballStateOf(const Object* obj) {
    const Parts& p = partsOf(obj);
    return p.piece && p.piece->isBall() ? &p.piece->ballState : nullptr;
}

bool compositing(const Object* obj) {
    const Parts& p = partsOf(obj);
    return p.piece && p.piece->isCompositing;
}

// Moved by a tween rather than by physics: its collider is off.
bool tweened(const Object* obj) {
    const Parts& p = partsOf(obj);
    return compositing(obj) || !p.collider || !p.collider->enabled();
}

float radiusOf(const Object* obj) {
    const Parts& p = partsOf(obj);
    if (!p.circle) return 0;
    Vec3 s = obj->lossyScale();
    return p.circle->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", double(v));
    return buf;
}

std::string describe(const Object* obj) {
    if (!obj) return "a destroyed piece";
    Vec3 p = obj->position();
    std::string s = std::string(kindName(codeOf(obj))) + " #" + std::to_string(obj->id());
    int code = codeOf(obj);
    if (code == kCodeBall || code == kCodeDragon)
        s += " (layer " + std::to_string(layerOf(obj)) + ")";
    return s + " at (" + num(p.x) + ", " + num(p.y) + ")";
}

bool under(const Object* obj, const Object* ancestor) {
    for (const Object* p = obj ? obj->parent() : nullptr; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

// Local values only: a world value can only go bad through a bad local one on the way up,
// and the local ones cost nothing to read.
// Speeds are read `bodyDepth` levels down only: the pieces, directly in the board
// container, are what carries bodies that move.
std::optional<std::string> finiteTree(const Object* obj, int bodyDepth) {
    Vec3 p = obj->localPosition(), s = obj->localScale();
    eng::Quat q = obj->localRotation();
    bool turnOk =
        std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
    if (!finite(p) || !finite(s) || !turnOk)
        return "\"" + obj->name() + "\" #" + std::to_string(obj->id()) + " has local position (" +
               num(p.x) + ", " + num(p.y) + ", " + num(p.z) + "), scale (" + num(s.x) + ", " +
               num(s.y) + ", " + num(s.z) + ") and rotation (" + num(q.w) + ", " + num(q.x) + ", " +
               num(q.y) + ", " + num(q.z) + ")";
    if (const eng::Body* body = bodyDepth == 0 ? partsOf(obj).body : nullptr) {
        eng::Vec2 v = body->velocity();
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(body->angularVelocity()))
            return "\"" + obj->name() + "\" #" + std::to_string(obj->id()) + " moves at (" +
                   num(v.x) + ", " + num(v.y) + ") turning " + num(body->angularVelocity()) +
                   " deg/s";
    }
    for (size_t i = 0; i < obj->childCount(); ++i)
        if (auto bad = finiteTree(obj->child(i), bodyDepth - 1)) return bad;
    return std::nullopt;
}

// --- the installed check ------------------------------------------------------------------

invariantCheck gCheck;
bool gEnabled = false;

bool runCheck() {
    if (!gEnabled) return true;
    std::optional<std::string> bad = gCheck.afterFrame();
    if (!bad) return true;
    std::string line =
        "check: frame " + std::to_string(eng::engine().time().frameCount) + ": " + *bad;
    eng::logLine(line);
    std::fprintf(stderr, "%s\n", line.c_str());
    return false;
}

const RegisterInstaller kInstaller(
    "check",
    [](const GameOptions& o) {
        static bool added = false;
        if (!added) addFrameCheck(runCheck);
        added = true;
        gEnabled = o.check;
        gCheck.reset();
    },
    [] {
        if (!gEnabled) return;
        const invariantCheck::Counts& c = gCheck.counts();
        eng::logLine("check: " + std::to_string(c.frames) + " frames of play checked, " +
                     std::to_string(c.merges) + " merges followed, " +
                     std::to_string(c.savedBoards) + " saved boards compared");
        gEnabled = false;
    });

}  // namespace

void invariantCheck::reset() {
    prev_ = {};
    counts_ = {};
    stillFor_ = 0;
    armedFor_ = 0;
}

invariantCheck::Frame invariantCheck::observe() const {
    Frame f;
    gameManage* gm = gameManage::instance.get();
    if (!gm) return f;
    f.valid = true;
    f.gameState = gm->match().gameState();
    f.score = gm->match().score();
    f.levelScore = gm->match().levelScore();
    f.troughLayer = gm->match().troughLayer();
    f.modelName = gm->match().modelName();
    f.nowTrough = gm->nowTrough ? gm->nowTrough->id() : 0;
    f.nowBall = gm->nowBall ? gm->nowBall->id() : 0;
    for (const auto& ref : gm->BallList) {
        const Object* obj = ref.get();
        if (!obj) continue;
        Piece p;
        p.id = obj->id();
        p.kind = codeOf(obj);
        p.layer = layerOf(obj);
        p.local = obj->localPosition();
        if (const eng::Body* body = partsOf(obj).body) p.speed = body->velocity().length();
        p.compositing = tweened(obj);
        f.pieces.push_back(p);
    }
    return f;
}

std::optional<std::string> invariantCheck::afterFrame() {
    gParts.clear();
    before_.clear();
    for (const Piece& p : prev_.pieces) before_[p.id] = &p;
    Frame now = observe();
    if (!now.valid) {
        prev_ = now;
        return std::nullopt;
    }
    ++counts_.frames;
    std::optional<std::string> bad = checkNumbers();
    if (!bad) bad = checkBoardList(now);
    if (!bad) bad = checkCurrentBall();
    if (!bad) bad = checkTroughs();
    if (!bad && prev_.valid) bad = checkState(now);
    if (!bad && prev_.valid) bad = checkScore(now);
    if (!bad && prev_.valid) bad = checkSavedBoard(now);
    if (!bad) bad = checkLiveness();
    prev_ = std::move(now);
    return bad;
}

// Positions, scales and speeds of everything on the board, the troughs and the camera.
std::optional<std::string> invariantCheck::checkNumbers() const {
    gameManage* gm = gameManage::instance.get();
    const Object* models = gm->models.get();
    for (const Object* root :
         std::initializer_list<const Object*>{models, gm->nowTrough.get(), gm->cameraTrans.get()})
        if (root && (root == models || !under(root, models)))
            if (auto bad = finiteTree(root, root == models ? 1 : -1))
                return "not a finite number: " + *bad;
    if (const eng::Camera* cam = gm->m_camera.get(); cam && !std::isfinite(cam->halfHeight))
        return "not a finite number: the camera's size is " + num(cam->halfHeight);
    return std::nullopt;
}

std::optional<std::string> invariantCheck::checkBoardList(const Frame&) const {
    gameManage* gm = gameManage::instance.get();
    const Object* models = gm->models.get();
    std::unordered_set<const Object*> seen;
    const size_t n = gm->BallList.size();
    for (size_t i = 0; i < n; ++i) {
        const Object* obj = gm->BallList[i].get();
        auto at = [&] {
            return " (entry " + std::to_string(i + 1) + " of " + std::to_string(n) + ")";
        };
        if (!obj) return "board list: it holds a destroyed piece" + at();
        if (codeOf(obj) < 0)
            return "board list: it holds \"" + obj->name() + "\", no board piece" + at();
        if (!seen.insert(obj).second) return "board list: it holds " + describe(obj) + " twice";
        if (models && obj->parent() != models)
            return "board list: " + describe(obj) + " is not in the board container" + at();
        if (obj == gm->nowBall.get()) return "board list: it holds the current ball" + at();
        if (obj == gm->targetBall.get()) return "board list: it holds the mission display" + at();
        if (const ballStage* state = ballStateOf(obj); state && *state == ballStage::waiting)
            return "board list: " + describe(obj) + " was never dropped" + at();
    }
    return std::nullopt;
}

// Pieces waiting at the top: in the board container, on no list, neither the mission
// display nor the ball that won the stage.
std::optional<std::string> invariantCheck::checkCurrentBall() const {
    gameManage* gm = gameManage::instance.get();
    const Object* models = gm->models.get();
    if (!models) return std::nullopt;
    std::unordered_set<const Object*> onBoard;
    for (const auto& ref : gm->BallList) onBoard.insert(ref.get());
    std::vector<const Object*> waiting;
    for (size_t i = 0; i < models->childCount(); ++i) {
        const Object* obj = models->child(i);
        if (codeOf(obj) < 0 || onBoard.count(obj) || obj == gm->targetBall.get() ||
            obj == gm->winBall.get() || under(obj, gm->DragonModels.get()))
            continue;
        waiting.push_back(obj);
    }
    if (waiting.size() > 1) {
        std::string list;
        for (const Object* w : waiting) list += (list.empty() ? "" : ", ") + describe(w);
        return "current ball: " + std::to_string(waiting.size()) +
               " pieces wait at the top: " + list;
    }
    const Object* now = gm->nowBall.get();
    if (waiting.size() == 1 && waiting[0] != now)
        return "current ball: " + describe(waiting[0]) +
               " waits at the top but is not the current ball (that is " +
               (now ? describe(now) : std::string("none")) + ")";
    if (!now) return std::nullopt;
    if (waiting.empty()) return "current ball: " + describe(now) + " is not on the board";
    if (std::fabs(now->localPosition().x) > kRail + 1e-3f)
        return "current ball: " + describe(now) + " is off its rail";
    if (const ballStage* state = ballStateOf(now); state && *state != ballStage::waiting)
        return "current ball: " + describe(now) + " has been dropped but is not on the board list";
    return std::nullopt;
}

// Every piece on the board list within the walls and above the floor of its trough. While
// the door of the current trough is open, the pieces fall through it into the next one.
std::optional<std::string> invariantCheck::checkTroughs() const {
    gameManage* gm = gameManage::instance.get();
    troughControl* cur = gm->nowTroughControl();
    if (!cur) return std::nullopt;
    Vec3 t = cur->object()->position();
    bool doorOpen = (cur->doorLock && !cur->doorLock->activeSelf()) ||
                    (cur->leftPlateCollider && !cur->leftPlateCollider->enabled());
    const Object* next = gm->nextTrough.get();
    float floor = (doorOpen && next ? next->position().y : t.y) + kTroughFloorY;
    float waitY = cur->nowBallPos ? cur->nowBallPos->localPosition().y : kNowBallY;
    float top = t.y + waitY + kAboveWaiting;
    const auto& before = before_;
    for (const auto& ref : gm->BallList) {
        const Object* obj = ref.get();
        if (!obj) continue;
        Vec3 p = obj->position();
        float r = radiusOf(obj);
        float tol = kTolerance;
        // A ball growing from a merge, or a dragon just made in its partner's place, may
        // stand in the wall for a step or two until physics pushes it out.
        auto was = before.find(obj->id());
        bool fresh = was == before.end();
        if (compositing(obj) || fresh) {
            r /= kGrowthOvershoot;
            tol *= 2;
        }
        auto where = [&] {
            return " (trough at y " + num(t.y) + (doorOpen ? ", door open" : "") +
                   (compositing(obj) ? "; merging" : "") +
                   (fresh ? "; new on the board this frame"
                          : "; a frame before at (" + num(was->second->local.x) + ", " +
                                num(was->second->local.y) + ") moving " + num(was->second->speed) +
                                "/s") +
                   ")";
        };
        if (std::fabs(p.x - t.x) + r > kTroughInnerHalfWidth + tol)
            return "trough: " + describe(obj) + " with radius " + num(r) + " has passed a wall" +
                   where();
        if (p.y - r < floor - tol)
            return "trough: " + describe(obj) + " with radius " + num(r) +
                   " has passed the floor at y " + num(floor) + where();
        if (p.y > top) return "trough: " + describe(obj) + " has left over the top" + where();
    }
    return std::nullopt;
}

// gameState: 0 in play, 1 the win sequence, -1 failing; only 0 leads to 1 or -1, and both
// lead back only to 0.
std::optional<std::string> invariantCheck::checkState(const Frame& now) const {
    int a = prev_.gameState, b = now.gameState;
    if (b < -1 || b > 1) return "match state: gameState is " + std::to_string(b);
    if (a == b || a == 0 || b == 0) return std::nullopt;
    return "match state: gameState went from " + std::to_string(a) + " to " + std::to_string(b);
}

// A merge that makes layer L adds L to the score and the stage score. Merges show on the
// board: a number ball rises one layer in place; in dragon mode a new dragon of the next
// layer takes its partners' place. The rules set the score back (restart, leaving a
// failed stage, a new dragon round) only to 0, and a normal match starts from the saved
// score; the stage score also starts again at 0 on the next stage.
std::optional<std::string> invariantCheck::checkScore(const Frame& now) {
    bool matchStarted = now.modelName != prev_.modelName ||
                        (now.nowTrough != prev_.nowTrough && now.troughLayer == 0);
    // The stage change re-sizes carried balls and merges pairs one layer below the new
    // base layer: a rise that is no merge.
    bool carried = now.troughLayer != prev_.troughLayer;
    if (matchStarted || carried) return std::nullopt;
    const auto& before = before_;
    int gained = 0;
    for (const Piece& p : now.pieces) {
        auto it = before.find(p.id);
        if (it == before.end()) {
            if (p.kind == kCodeDragon && p.id != prev_.nowBall) {
                gained += p.layer;
                ++counts_.merges;
            }
            continue;
        }
        const Piece& was = *it->second;
        if (p.layer == was.layer) continue;
        if (p.layer != was.layer + 1)
            return "score: a " + std::string(kindName(p.kind)) + " #" + std::to_string(p.id) +
                   " went from layer " + std::to_string(was.layer) + " to " +
                   std::to_string(p.layer) + " in one frame";
        gained += p.layer;
        ++counts_.merges;
    }
    int dScore = now.score - prev_.score;
    int dLevel = now.levelScore - prev_.levelScore;
    auto text = [&](const char* what, int from, int to) {
        return std::string("score: ") + what + " went from " + std::to_string(from) + " to " +
               std::to_string(to) + " while the merges of the frame made " + std::to_string(gained);
    };
    // A reset clears the board first, so no merge can land in the frame of one.
    bool reset = gained == 0;
    if (dScore != gained && !(reset && now.score == 0))
        return text("the score", prev_.score, now.score);
    if (dLevel != gained && !(reset && now.levelScore == 0))
        return text("the stage score", prev_.levelScore, now.levelScore);
    return std::nullopt;
}

// A new current ball saves the board (normal mode): the saved list must be the board
// list, in order, each piece at its place (moved to trough 0) with its layer and kind.
// Between the save and the end of the frame, physics may have moved the pieces a step, a
// merge may have finished (a piece gone, its partner one layer up), and preparing a trough
// removes the pieces outside it right after the save; all of that is allowed for.
std::optional<std::string> invariantCheck::checkSavedBoard(const Frame& now) {
    if (now.modelName != "normal" || now.nowBall == 0 || now.nowBall == prev_.nowBall)
        return std::nullopt;
    gameManage* gm = gameManage::instance.get();
    if (!eng::prefs().hasKey(commonData::kStoreKey)) return "saved board: nothing was saved";
    gameDataReadResult read = readGameData(eng::prefs().getString(commonData::kStoreKey));
    if (!read.parsed) return "saved board: the saved record does not parse: " + read.parseError;
    ++counts_.savedBoards;
    const std::vector<SavedPiece>& saved = read.record.BallList;
    const float shift = gm->troughLength * float(now.troughLayer);

    const auto& before = before_;
    std::set<uint64_t> present;
    for (const Piece& p : now.pieces) present.insert(p.id);
    std::vector<const Piece*> vanished;
    for (const Piece& p : prev_.pieces)
        if (!present.count(p.id)) vanished.push_back(&p);
    bool prepared = now.nowTrough != prev_.nowTrough || prev_.gameState != 0;
    float keepTop = gm->getNowBallPos().y;
    float keepBottom = gm->getTargetBallPos().y + 1.0f;

    auto near = [](float a, float b, float tol) { return std::fabs(a - b) <= tol; };
    auto matchesNow = [&](const SavedPiece& s, const Piece& p) {
        if (int(s.w) != p.kind) return false;
        if (p.kind == kCodeBall) {
            auto it = before.find(p.id);
            bool rose = it != before.end() && p.layer == it->second->layer + 1;
            if (int(s.z) != p.layer && !(rose && int(s.z) == p.layer - 1)) return false;
        }
        auto it = before.find(p.id);
        float speed = std::max(p.speed, it != before.end() ? it->second->speed : 0.0f);
        float tol = p.compositing ? kTweenedReach : (speed + 1) * kStepsPerFrame + kSaveSlack;
        return near(s.x, p.local.x, tol) && near(s.y, p.local.y + shift, tol);
    };
    auto matchesGone = [&](const SavedPiece& s) {
        for (const Piece* v : vanished)
            if (int(s.w) == v->kind && (v->kind != kCodeBall || int(s.z) == v->layer) &&
                near(s.x, v->local.x, kTweenedReach) &&
                near(s.y, v->local.y + shift, kTweenedReach))
                return true;
        return false;
    };
    auto outsideKept = [&](const SavedPiece& s) {
        float y = s.y - shift;
        return s.x > 3 || s.x < -3 || y > keepTop || y < keepBottom;
    };

    // Fewest saved pieces that must be taken for ones gone since the save, aligning the rest
    // with the board list in order.
    const size_t ns = saved.size(), nb = now.pieces.size();
    constexpr int kNo = std::numeric_limits<int>::max() / 2;
    std::vector<std::vector<int>> cost(ns + 1, std::vector<int>(nb + 1, kNo));
    cost[ns][nb] = 0;
    for (size_t i = ns + 1; i-- > 0;)
        for (size_t j = nb + 1; j-- > 0;) {
            if (i == ns) continue;
            int best = kNo;
            if (j < nb && matchesNow(saved[i], now.pieces[j])) best = cost[i + 1][j + 1];
            if (prepared && outsideKept(saved[i]))
                best = std::min(best, cost[i + 1][j]);
            else if (matchesGone(saved[i]))
                best = std::min(best, cost[i + 1][j] + 1);
            cost[i][j] = best;
        }
    if (cost[0][0] <= int(vanished.size())) return std::nullopt;

    auto list = [](const std::vector<std::string>& items) {
        std::string s;
        for (size_t i = 0; i < items.size() && i < 16; ++i) s += (i ? ", " : "") + items[i];
        if (items.size() > 16) s += ", ...";
        return "[" + s + "]";
    };
    std::vector<std::string> a, b;
    for (const SavedPiece& s : saved)
        a.push_back(std::string(kindName(int(s.w))) + " " + std::to_string(int(s.z)) + " (" +
                    num(s.x) + ", " + num(s.y - shift) + ")");
    for (const Piece& p : now.pieces)
        b.push_back(std::string(kindName(p.kind)) + " " + std::to_string(p.layer) + " (" +
                    num(p.local.x) + ", " + num(p.local.y) + ")");
    return "saved board: the board saved at the new current ball is not the board list: saved " +
           std::to_string(ns) + " " + list(a) + ", board list " + std::to_string(nb) + " " +
           list(b);
}

std::optional<std::string> invariantCheck::checkLiveness() {
    eng::Engine& e = eng::engine();
    gameManage* gm = gameManage::instance.get();
    // The flag is set while the mission ball grows (0.4 s) and then the win begins.
    armedFor_ = gm->match().readyWin() && gm->match().gameState() == 0
                    ? armedFor_ + double(e.time().deltaTime)
                    : 0;
    if (armedFor_ >= kStallSeconds)
        return "liveness: readyWin has been set for " + num(float(armedFor_)) +
               " s of play with no win under way: the stage can no longer fail";
    mainManage* hud = mainManage::instance.get();
    bool hudShown = hud && hud->object()->activeInTree();
    bool canDrop = gm->match().gameState() == 0 && gm->nowBall && hudShown;
    bool screenOpen = false;
    for (const std::string& name : e.scenes().loadedSceneNames())
        if (name != "startScene" && name != "mainScene") screenOpen = true;
    if (pauseManage* p = pauseManage::instance.get(); p && p->object()->activeInTree())
        screenOpen = true;
    if (menuManage* m = menuManage::instance.get(); m && m->object()->activeInTree())
        screenOpen = true;
    bool busy = e.pendingTimerCount() > 0 || e.tweens().playingCount() > 0;
    for (const auto& ref : gm->BallList)
        if (const Object* obj = ref.get())
            if (const eng::Body* body = partsOf(obj).body;
                body && body->velocity().length() > kAtRest)
                busy = true;
    if (!e.scenes().getScene("mainScene") || canDrop || screenOpen || busy) {
        stillFor_ = 0;
        return std::nullopt;
    }
    stillFor_ += double(e.time().unscaledDeltaTime);
    if (stillFor_ < kStallSeconds) return std::nullopt;
    return "liveness: the match has stood still for " + num(float(stillFor_)) +
           " s with nothing left to happen: gameState " + std::to_string(gm->match().gameState()) +
           ", readyWin " + (gm->match().readyWin() ? "true" : "false") + ", the HUD " +
           (hudShown ? "shown" : "hidden") + ", current ball " +
           (gm->nowBall ? describe(gm->nowBall.get()) : std::string("none")) + ", " +
           std::to_string(gm->BallList.size()) + " pieces on the board";
}

}  // namespace mf
