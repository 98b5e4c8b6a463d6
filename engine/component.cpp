/*
 * Reaches the engine and its services through the owning element and starts or stops sequences
 * with this component as owner; all of it needs an attached element.
 */
#include "engine/component.h"

#include "engine/element.h"
#include "engine/engine.h"

namespace engine {

Component::~Component() = default;

Engine& Component::engine() const {
    return element_->engine();
}

Services& Component::services() const {
    return element_->engine().services();
}

SequenceHandle Component::startSequence(Sequence sequence) {
    return engine().startSequence(*this, std::move(sequence));
}

void Component::stopAllSequences() {
    engine().stopSequences(*this);
}

} // namespace engine
