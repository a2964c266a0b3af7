#pragma once

#include <functional>
#include <memory>

/// The results screen's line to the other player's device: it agrees a rematch, and leaves the room. The
/// match knows no relay, so online play fills rematchLines() at launch; without it there is nobody to ask.
class RematchLine {
public:
    enum class Answer { None, Wants, Declines };

    virtual ~RematchLine() = default;

    /// Reads what has arrived. Call it every frame.
    virtual void update() = 0;
    virtual void offer() = 0;
    /// An opponent who has gone declines, whatever they said before.
    virtual Answer opponentAnswer() const = 0;
    /// Declines, and gives up the room and the connection; `left` runs once they are given up, at once or
    /// from a later frame.
    virtual void leave(std::function<void()> left) = 0;
    /// Hears nothing more, for a screen that is going.
    virtual void close() = 0;
};

/// Makes the line of each results screen.
class RematchLines {
public:
    using Maker = std::unique_ptr<RematchLine> (*)();

    /// In place of any maker before it.
    void set(Maker maker) { this->maker = maker; }
    std::unique_ptr<RematchLine> make() const;

private:
    Maker maker = nullptr;
};

/// The game's one table of them.
RematchLines& rematchLines();
