// The object the libraries' precompiled header of the standard library is
// made for (varnell_std_pch in the top CMakeLists.txt); it holds nothing.
