// What every piece on the board is: a number ball, a colour ball, a bomb or a dragon ball.
// It holds what they share (kind, layer, ball state, the claim flag, the drop into play,
// the saved board's code) and the merge claim one ball makes on another and glides into.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/ref.h"

namespace eng {
class Body;
class Object;
class Shape;
}  // namespace eng

namespace mf {

// Kinds of board piece.
enum class pieceKind { none, ball, freeBall, boom, dragon };

// Where a number ball or a dragon ball is in its life. The values are the ones the
// driver's dump shows.
enum class ballStage : int {
    waiting = -2,  // the current ball, not dropped yet
    dropped = -1,  // falling, not yet past the dead line
    live = 0,      // in play: it merges, and the dead line watches it
};

class boardPiece : public eng::Component {
public:
    // The piece on `obj`, or null (no object, or no piece on it).
    static boardPiece* of(const eng::Object* obj);
    // The piece whose body holds `collider` (null for a null collider).
    static boardPiece* of(const eng::Shape* collider);
    // The number ball or dragon ball holding `collider`, the pieces the lines watch by
    // their ball state; null for a tool and anything else.
    static boardPiece* ballOf(const eng::Shape* collider);

    pieceKind kind() const { return kind_; }
    // Number balls and dragon balls: they have a layer and a ball state; tools have not.
    bool isBall() const { return kind_ == pieceKind::ball || kind_ == pieceKind::dragon; }
    // The kind code of the saved board: 0 number ball, 1 colour ball, 2 bomb; -1 for a
    // dragon ball, which is never saved.
    int saveCode() const;
    static constexpr int kSaveCodeBall = 0;
    static constexpr int kSaveCodeFreeBall = 1;
    static constexpr int kSaveCodeBoom = 2;

    // --- set by the templates ------------------------------------------------------------
    eng::Body* ballRigidbody = nullptr;
    eng::Shape* ballCollider = nullptr;

    // --- state ---------------------------------------------------------------------------
    int m_layer = 0;
    ballStage ballState = ballStage::waiting;  // balls only; the tools keep it
    // Taking part in a merge (or, for a bomb, gone off).
    bool isCompositing = false;

    int getLayer() const { return m_layer; }

    // Into play. Balls fall until the dead line makes them live.
    virtual void dropNowBall(bool isGame = false) = 0;

    // The mover gliding into this ball, while it glides. A mover that claims this ball
    // reports itself here, so that the claim is released should the mover vanish first.
    eng::Component* claimant() const { return claimant_.get(); }
    void claimBy(eng::Component* mover);

protected:
    explicit boardPiece(pieceKind kind) : kind_(kind) {}

    // The drop's common part: collider on, body dynamic.
    void enterPlay();
    // The merge claim: this mover and `partner` are compositing from now on, and the mover
    // glides into it as a kinematic body without collider, so that it shoves no neighbour
    // on the way. On arrival the mover leaves the board and `arrive` runs on the partner;
    // a partner a blast took meanwhile sends the mover back into play as it is.
    void glideInto(boardPiece* partner, std::function<void(boardPiece&)> arrive);
    // For the partner: the merge has begun, the claim has done its work.
    void endClaim();
    // For the partner, every frame: a mover removed mid-glide would otherwise leave this
    // ball claimed for good, unable ever to merge again.
    void watchClaim();
    void releaseClaim();

private:
    pieceKind kind_;
    eng::Ref<eng::Component> claimant_;
    bool claimPending_ = false;  // claimed by a mover that has not arrived yet
};

}  // namespace mf
