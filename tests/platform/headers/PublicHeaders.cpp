// Every public header of the platform layers compiles without the include folders of the
// libraries behind them (libxml2, GMime, GLib, iconv, Qt), which this target does not get: a
// header that pulls one in breaks the build.
#include "platform/codepage/CodePage.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/files/Files.h"
#include "platform/format/Currency.h"
#include "platform/format/DateTime.h"
#include "platform/format/NumberText.h"
#include "platform/ini/IniFile.h"
#include "platform/mail/Mail.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/PrinterSystem.h"
#include "platform/printer/RecordingPrinterSystem.h"
#include "platform/process/Process.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TemplateLoader.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ExceptionDetails.h"
#include "platform/ui/UiAction.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/UiThread.h"
#include "platform/xml/XmlDocument.h"

#if defined(LIBXML_VERSION) || defined(__G_LIB_H__) || defined(__GMIME_H__) || defined(_ICONV_H) || defined(QT_VERSION)
#error "a public header pulled in a library header"
#endif
