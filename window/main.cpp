#include <QtGlobal>

#include "analysis/prepare.h"
#include "window/application.h"
#include "window/unit1.h"

int main(int argc, char* argv[])
{
    // The plot is laid out in screen pixels: one sample per pixel column, one-pixel lines.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // The tool takes no arguments, and Qt's own ones (-reverse, -style, ...)
    // would change the fixed layout; the platform can still be chosen through
    // Qt's environment variables.
    char fallbackName[] = "harmonics";  // Qt needs a program name even when exec gave none
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
    window::Application application(qtArgc, qtArgv);
    // Paid here rather than on the first click, so that every click is equally quick.
    analysis::Prepare();
    // A load failure is reported from the constructor, while the window is
    // still hidden, so the box never sits over an empty plot.
    TForm1 form;
    form.show();
    return application.exec();
}
