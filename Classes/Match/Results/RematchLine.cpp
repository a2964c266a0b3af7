/*
 * Hands out the line made by the registered maker or, when none is set, an inert one that declines
 * at once and runs the leave callback before leave() returns.
 */
#include "Match/Results/RematchLine.h"

#include "engine/core/Service.h"

namespace {

/// Nobody to play again, and nothing to leave.
class NoLine : public RematchLine {
public:
    void update() override {}
    void offer() override {}
    Answer opponentAnswer() const override { return Answer::Declines; }
    void leave(std::function<void()> left) override { left(); }
    void close() override {}
};

}  // namespace

std::unique_ptr<RematchLine> RematchLines::make() const {
    return maker ? maker() : std::make_unique<NoLine>();
}

RematchLines& rematchLines() {
    return engine::service<RematchLines>();
}
