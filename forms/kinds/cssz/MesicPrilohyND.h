#pragma once

#include <string_view>

namespace forms {

// A month text of the sickness-benefit annex ("Mesic01" to "Mesic12"): the month in its
// characters 1 and 2, the year in its characters 4 to 7; a month without data has two blanks
// for the month. Each gives what a shorter text has of its characters, untrimmed.
std::string_view ZnakyMesice(std::string_view Mesic);
std::string_view ZnakyRoku(std::string_view Mesic);

} // namespace forms
