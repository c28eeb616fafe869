#include "info/aboutbox.h"

#include "platform/implicitinstance.h"

namespace {
ImplicitInstance<class AboutBox> gInstance;
}

AboutBox::AboutBox()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("AboutBox"));
}

class AboutBox *AboutBox()
{
    return gInstance.Get();
}
