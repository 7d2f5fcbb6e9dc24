#pragma once
// One board per program folder, the board's side: a start listens on its folder's channel, or
// calls the board that runs there to the front and ends.
#include <QObject>
#include <QPointer>
#include <memory>

#include "core/singleboard.h"

class BoardWindow;

class SingleBoard : public QObject {
    Q_OBJECT
public:
    // Listens on the program folder's channel. When another board of the folder runs, it is
    // called to the front (or, when it does not answer within 3 s, the start says that it
    // runs) and this returns nothing: the start ends without a window. A start of a settings
    // save always goes on, and takes the name the saving board let go.
    static std::unique_ptr<SingleBoard> Take(bool startedBySave);
    ~SingleBoard() override;

    // The board that comes to the front when called; its settings save hands the name over.
    void serve(BoardWindow& board);

private:
    SingleBoard() = default;
    void listen();

    QPointer<BoardWindow> board_;
    std::unique_ptr<core::BoardCalls> calls_;
};
