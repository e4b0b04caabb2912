// The program the tests' precompiled header is made for (tests/CMakeLists.txt);
// it runs nothing.
int main() { return 0; }
