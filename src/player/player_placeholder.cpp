// Player library.
