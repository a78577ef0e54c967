// Ravelo Tablet: the tablet client of the electronic volleyball score sheet.

#include <QApplication>

#include "app/Screens.h"
#include "base/Log.h"
#include "shell/AccessibleButton.h"
#include "shell/SpecialLangButtons.h"
#include "shell/TClickLabel.h"
#include "shell/TFMain.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ravelo Tablet"));
  QApplication::setOrganizationName(QStringLiteral("Orvane"));
  InstallAccessibleControls();
  InstallAccessibleClickLabels();
  InstallSpecialLangButtons();

  int result = 0;
  {
    TScreenRegistry screens;
    RegisterScreens(screens);
    TFMain mainWindow(std::move(screens));
    mainWindow.show();
    result = application.exec();
    WriteLog("After Run");
  }  // the main window saves the settings as it is destroyed
  return result;
}
