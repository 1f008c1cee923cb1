// The program that carries the precompiled headers of the game's programs; never run.
int main() { return 0; }
