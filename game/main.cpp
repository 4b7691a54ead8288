#include "framework/Console.h"
#include "game/GameWindow.h"

int main() {
    Tovra::Console::writeLine("デバッグ情報");
    GameWindow& window = GameWindow::instance();
    // A game whose window could not be made has failed, however its frames went.
    const bool started = window.run();
    return started ? window.exitStatus() : 1;
}
