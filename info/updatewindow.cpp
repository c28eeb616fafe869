#include "info/updatewindow.h"

#include "platform/implicitinstance.h"

namespace {
ImplicitInstance<class updateWindow> gInstance;
}

updateWindow::updateWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("updateWindow"));
}

class updateWindow *updateWindow()
{
    return gInstance.Get();
}

class updateWindow *updateWindowIfOpen()
{
    return gInstance.IfOpen();
}
