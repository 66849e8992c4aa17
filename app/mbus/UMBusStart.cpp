#include "app/mbus/UMBusStart.h"

#include "app/mbus/editor/UMeter_Bus.h"
#include "app/mbus/editor/UNewIDNode.h"
#include "app/shell/WindowRegistry.h"

namespace {

template <class Form>
void Create(Form*& form, const char* name)
{
    form = platform::CreateForm<Form>();
    Form* created = form;
    Register_Window(QLatin1String(name), {created, [created] { created->Set_Lang(); }, {}, {}, {}});
}

template <class Form>
void Destroy(Form*& form)
{
    delete form;
    form = nullptr;
}

} // namespace

void Create_MBus_Windows()
{
    Create(FMeter_Bus, "FMeter_Bus");
    Create(FNewIDNode, "FNewIDNode");
}

void Destroy_MBus_Windows()
{
    Destroy(FNewIDNode);
    Destroy(FMeter_Bus);
}
