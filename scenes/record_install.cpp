// Wires the saved record's writing into the frame: a change made while a frame runs is
// written when the frame ends, once however many changes it made; on going to the
// background and at exit before the store is written.
#include "data/common_data.h"
#include "engine/engine.h"
#include "scenes/game.h"

namespace mf {
namespace {

const RegisterInstaller kRecordWriting(
    "recordWriting",
    [](const GameOptions&) {
        commonData::setDeferral([] { return eng::engine().inFrame(); });
        eng::engine().addStoreWriter(&commonData::writeChanged);
    },
    [] {
        commonData::writeChanged();
        commonData::setDeferral({});
        eng::engine().clearStoreWriters();
    });

}  // namespace
}  // namespace mf
