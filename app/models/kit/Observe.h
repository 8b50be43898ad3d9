#pragma once

#include "models/kit/GuiThread.h"

#include <utility>

namespace brimvale {

// Stores `value` and emits `changed` only when it differs from what the field held: for fields
// where an equal value notifies nobody. An equal value leaves the field untouched, so what
// listeners view inside it (paths held as string views) stays valid without a notice.
template <typename Model, typename Field, typename Value>
void setIfChanged(Model* model, Field& field, Value&& value, void (Model::*changed)()) {
    assertGuiThread();
    if (field == value) {
        return;
    }
    field = std::forward<Value>(value);
    (model->*changed)();
}

// Stores `value` and always emits `changed`: for fields that notify on every store (phases,
// results, figures).
template <typename Model, typename Field, typename Value>
void setAlways(Model* model, Field& field, Value&& value, void (Model::*changed)()) {
    assertGuiThread();
    field = std::forward<Value>(value);
    (model->*changed)();
}

} // namespace brimvale
