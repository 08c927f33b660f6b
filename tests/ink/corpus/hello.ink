// The smallest story: one line, then the end.
Hello, world.
