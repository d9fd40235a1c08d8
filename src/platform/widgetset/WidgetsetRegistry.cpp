/*
 * Keeps one process-wide list of backend factories and picks which of them to run. Registration,
 * listing and choosing share that list and one mutex, both function-local statics built on first
 * use, so registration also works from a static initialiser elsewhere. Choosing copies the factory
 * pointers under the lock, then sorts and probes the copy.
 */
#include "platform/widgetset/WidgetsetRegistry.h"

#include <algorithm>
#include <mutex>

#include "platform/framework/Exceptions.h"

namespace vitrel {
namespace {

std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

// Factories are never removed, so pointers into the list stay valid once handed out.
std::vector<std::unique_ptr<TWidgetsetFactory>>& Factories() {
  static std::vector<std::unique_ptr<TWidgetsetFactory>> factories;
  return factories;
}

}  // namespace

void RegisterWidgetsetFactory(TWidgetsetFactory factory) {
  std::lock_guard guard(RegistryLock());
  for (auto& existing : Factories()) {
    // Assigning into the existing object keeps its address and its place in the list.
    if (existing->Name == factory.Name) {
      *existing = std::move(factory);
      return;
    }
  }
  Factories().push_back(std::make_unique<TWidgetsetFactory>(std::move(factory)));
}

std::vector<std::string> RegisteredWidgetsets() {
  std::lock_guard guard(RegistryLock());
  std::vector<std::string> names;
  for (auto& factory : Factories()) names.push_back(factory->Name);
  return names;
}

const TWidgetsetFactory* ChooseWidgetsetFactory(const std::string& requested) {
  std::vector<TWidgetsetFactory*> candidates;
  {
    // The lock ends before any probe runs, as a probe that called back into the registry would
    // deadlock on this non-recursive mutex.
    std::lock_guard guard(RegistryLock());
    for (auto& factory : Factories()) candidates.push_back(factory.get());
  }
  if (!requested.empty()) {
    for (TWidgetsetFactory* factory : candidates) {
      if (factory->Name != requested) continue;
      if (factory->Probe && !factory->Probe()) {
        const std::string reason = factory->Reason ? factory->Reason() : std::string();
        throw Exception("Widgetset \"" + requested + "\" cannot run here" +
                        (reason.empty() ? std::string() : ": " + reason));
      }
      return factory;
    }
    throw Exception("Widgetset \"" + requested + "\" is not available");
  }
  // Stable, so equal priorities keep registration order: A, B, C with 0, 10, 10 are tried as B, C,
  // A.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const TWidgetsetFactory* a, const TWidgetsetFactory* b) {
                     return a->Priority > b->Priority;
                   });
  for (TWidgetsetFactory* factory : candidates) {
    if (!factory->Probe || factory->Probe()) return factory;
  }
  // Also reached when every probe failed.
  return nullptr;
}

}  // namespace vitrel
