// Sets up a match state for a test through the model's whole-state operation.
#pragma once

#include <string>

#include "match/match_model.h"

namespace mf {

template <class Fn>
void setMatch(matchModel& m, Fn&& fn) {
    matchModel::values v = m.now();
    fn(v);
    m.restore(v);
}

inline matchMode modeNamed(const std::string& name) {
    return name == "dragon" ? matchMode::dragon : matchMode::normal;
}

}  // namespace mf
