#include "framework/Console.h"
#include "game/GameWindow.h"

int main() {
    Tovra::Console::writeLine("デバッグ情報");
    GameWindow& window = GameWindow::instance();
    window.run();
    return window.exitStatus();
}
