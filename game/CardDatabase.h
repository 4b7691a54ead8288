#pragma once

// Reads "xml/data.xml" into cardTable, cardImages and cardCount, writing the
// resource listing to the console, then loads every card picture. A hero
// that lacks something is kept with defaults and reported by a warning line.
// False, after a message naming the file and the fault, when the file cannot
// be read or parsed or holds no card: nothing is loaded then, and the game
// cannot be played.
bool loadCardDatabase();
