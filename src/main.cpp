// The game's entry point; the application layer arrives with the engine core.
int main() { return 0; }
