#pragma once

#include <string>

#include <libxml/xmlerror.h>

namespace platform::libxml {

// A parser error in Czech, with the names it concerns and without the line: a document that
// is empty or ends too soon, a tag, attribute, entity or namespace that is not well-formed,
// bytes that do not fit the document's encoding. An error of another kind is named by its
// number.
std::string parseErrorText(const xmlError& error);

} // namespace platform::libxml
