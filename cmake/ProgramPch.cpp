// The program the programs' precompiled header of the standard library is
// made for (varnell_program_pch in the top CMakeLists.txt); it runs nothing.
int main() { return 0; }
