#pragma once

#include <string>

#include "platform/format/ConvertError.h"

// The message of the ConvertError that the call raises, or "<no error>".
template <class Call>
std::string errorText(Call&& call)
{
    try {
        call();
    } catch (const platform::ConvertError& error) {
        return error.what();
    }
    return "<no error>";
}
