#pragma once

// Writes the player's three heroes to the console; all three slots are filled.
void printPlayerChoice();
// The opponent's three heroes: three different cards of its own hand, picked
// uniformly at random, then written to the console.
void pickOpponentCards();
