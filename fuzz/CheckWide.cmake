# Fails when BINARY takes a wide-character function from the C library or
# std::wstring code from the C++ library: both were built for a 32-bit
# wchar_t and would read the readers' 16-bit texts wrongly.
execute_process(COMMAND nm -u -C ${BINARY} OUTPUT_VARIABLE undefined RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm failed on ${BINARY}")
endif()
string(REGEX MATCHALL "[^\n]*(wchar_t|wcs[a-z]*|wmem[a-z]*|wcto[a-z]*|mbs[a-z]*|mbrto[a-z]*|wcrto[a-z]*|btowc|wctob|sw?printf|swscanf|towctrans|wctrans)[^\n]*" wide "${undefined}")
# Classification and case of one character take a wint_t, the same either
# way; the allocator holds nothing of the character's size.
list(FILTER wide EXCLUDE REGEX " (isw[a-z]+|tow(lower|upper)|printf|sprintf|snprintf|vsnprintf|fprintf|vfprintf|vsprintf|vprintf)(@|$)")
list(FILTER wide EXCLUDE REGEX "std::allocator<wchar_t>::")
if(wide)
  list(JOIN wide "\n" wide)
  message(FATAL_ERROR "${BINARY} takes wide-character code built for a 32-bit wchar_t:\n${wide}\n"
                      "give it a 16-bit definition in winstub/WideLibc.cpp")
endif()
