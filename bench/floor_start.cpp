// The first floor of a visit: a C++ program that starts and exits, linked
// with the same libraries as tickard, so it pays for loading them and nothing else.

int main() { return 0; }
