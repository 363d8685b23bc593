#pragma once

#include "Knihovny/QelPDF/PdfObject.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "Knihovny/QelPDF/PdfStream.h"
#include "Knihovny/QelPDF/PdfWrite.h"

#include <chrono>
#include <string>

namespace qelpdf_test {

// The UTC time of the date and time of day.
inline std::chrono::sys_seconds At(int y, unsigned mo, unsigned d, int h, int mi, int s)
{
    using namespace std::chrono;
    return sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s);
}

// The page's content stream.
inline qelpdf::TPdfStream& Contents(qelpdf::TPdfPage& page)
{
    return *dynamic_cast<qelpdf::TPdfStream*>(page.ValueByName("Contents"));
}

// The operators written to the page's content stream so far.
inline std::string Written(qelpdf::TPdfPage& page)
{
    return Contents(page).Writer().ToPDFString();
}

// The object's own value, also for a numbered object.
inline std::string OwnValue(qelpdf::TPdfObject& object)
{
    qelpdf::TPdfWrite w(nullptr);
    object.WriteOwnValue(w);
    return w.ToPDFString();
}

} // namespace qelpdf_test
