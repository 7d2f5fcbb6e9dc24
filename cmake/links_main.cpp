// Linked with one whole library and what that library links, nothing else.
int main() { return 0; }
