#include <QtGlobal>

#include "analysis/angle_table.h"
#include "window/application.h"
#include "window/unit1.h"

int main(int argc, char* argv[]) {
    // The plot is laid out in screen pixels: one sample per pixel column, one-pixel lines.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    window::Application application(argc, argv);
    // Built now rather than on the first click, so that every click is equally quick.
    analysis::SharedAngleTable();
    // Creating the form loads the sound; a failure is reported before the window shows.
    TForm1 form;
    form.show();
    return application.exec();
}
