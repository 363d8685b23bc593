#pragma once

#include "platform/report/PreparedReport.h"

class QPainter;

namespace platform {

// Draws the check box's mark in its box: a bold cross or plus, a tick or a minus within a
// fifth of the box's smaller side from its edges, or thin lines from corner to corner.
void paintCheckMark(QPainter& painter, const PageCheckMark& mark);

} // namespace platform
