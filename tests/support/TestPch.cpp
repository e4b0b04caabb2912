// The program the tests' precompiled header is made with (varnell_test_pch in
// cmake/Varnell.cmake); it does nothing.
int main() { return 0; }
