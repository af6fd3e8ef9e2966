/*
 * Resolves the target object when enabled, looks up a component by class name and shares it
 * through the sequence's table.
 */
#include "lorekit/actions/get_component.h"

#include "lorekit/lorekit_sequence.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::GetComponent, "Brimwood.Lorekit.GetComponent")

namespace Brimwood::Lorekit {

void GetComponent::DoEnable(LorekitSequence& aParentSequence) {
  engine::GameObject* target = targetGameObject.GetData().get();
  if (target == nullptr) return;
  engine::Component* component = target->GetComponent(std::string_view(componentName));
  // Checked before indexing, since operator[] would create an empty entry.
  if (component != nullptr)
    aParentSequence.runtimeObjects[key] = engine::Ref<engine::Object>(component);
}

}  // namespace Brimwood::Lorekit
