// Tests of the game table, filled in as the pieces land.
