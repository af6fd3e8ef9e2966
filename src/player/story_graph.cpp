/*
 * Turns a checked story into DOT text, scene by scene in the manifest's order. Each page becomes a
 * cluster, and the id of the last node written is handed from writeScene through writeController
 * to writeSequence and back, so each sequence hangs on the one before it. Links between pages
 * gather in a second stream that is appended once all clusters are closed. A GraphWriter serves
 * for one write(), because its streams and its sequence counter are never reset.
 */
#include "player/story_graph.h"

#include <sstream>

#include "lorekit/lorekit_controller.h"
#include "lorekit/lorekit_event.h"
#include "lorekit/lorekit_sequence.h"

namespace lorekit_player {
namespace {

using Brimwood::Lorekit::LorekitBranch;
using Brimwood::Lorekit::LorekitController;
using Brimwood::Lorekit::LorekitSequence;
using Brimwood::Lorekit::LorekitTrigger;

// A DOT string: quoted, with quotes and backslashes escaped and line feeds as \n.
std::string dotString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      // Callers pass real line feeds to break a label. A ready-made DOT escape would not work,
      // since its backslash is doubled above. Carriage returns are dropped, so a Windows line end
      // gives one break.
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out + "\"";
}

// A missing key or a value that is not a number reads as "0". The stream's default format drops
// trailing zeros, so 2.0 gives "2" and 0.5 gives "0.5".
std::string numberText(const nlohmann::json& node, const char* key) {
  const auto it = node.find(key);
  if (it == node.end() || !it->is_number()) return "0";
  std::ostringstream text;
  text << it->get<double>();
  return text.str();
}

// What a wait waits for, in a few words.
std::string waitLabel(const EventAt& event) {
  // The event's class must be known here; writeSequence sorts out events with a null class first.
  // Names are compared exactly, so a trigger class not listed below ends at the last line with its
  // bare name.
  const std::string& name = event.cls->name;
  const std::string value = "\"" + stringField(event.node, "stringToWaitFor") + "\"";
  if (name == "WaitForString") return "wait for " + value;
  if (name == "WaitForStringOrClick") return "wait for " + value + "\nor a tap";
  if (name == "WaitForStringOrSeconds")
    return "wait for " + value + "\nor " + numberText(event.node, "secondsToWait") + " s";
  if (name == "WaitForSeconds") return "wait " + numberText(event.node, "secondsToWait") + " s";
  if (name == "WaitForNextFrame") return "wait a frame";
  if (name == "WaitForTrigger") return "wait for any value";
  return "wait: " + name;
}

// The first of these keys that holds a string supplies the second line, and later ones are
// ignored: an event with both "channel" and "value" shows its channel. Numbers are passed over,
// while an empty string counts and shows as a pair of quotes.
std::string actionLabel(const EventAt& event) {
  std::string label = event.cls->name;
  for (const char* detail : {"message", "channel", "triggerName", "gameObjectName", "value"}) {
    const auto it = event.node.find(detail);
    if (it != event.node.end() && it->is_string())
      return label + "\n\"" + it->get<std::string>() + "\"";
  }
  return label;
}

// Holds only a reference to the story, which must outlive the writer. Node ids are built from
// positions, such as page2, page2_s5 and page2_s5_e0, so scene names and GUIDs appear in labels
// only and need no escaping as ids.
class GraphWriter {
 public:
  explicit GraphWriter(const CheckedStory& story) : story_(story) {}

  std::string write() {
    out_ << "digraph story {\n"
         << "  label=" << dotString(story_.manifest.title) << ";\n"
         << "  labelloc=t;\n  fontname=\"Helvetica\";\n  compound=true;\n"
         << "  node [fontname=\"Helvetica\", fontsize=10, shape=box, style=rounded];\n"
         << "  edge [fontname=\"Helvetica\", fontsize=9];\n";
    for (size_t i = 0; i < story_.manifest.scenes.size(); ++i) writeScene(i);
    // After every page, so that each node is first named inside its page.
    out_ << pageEdges_.str() << "}\n";
    return out_.str();
  }

 private:
  // The position in the manifest makes the id, the same way writeScene does; the two must stay
  // alike or edges would point at nodes that were never drawn. With duplicate names the first
  // wins. An empty result means the manifest has no such scene.
  std::string sceneNode(const std::string& scene) const {
    for (size_t i = 0; i < story_.manifest.scenes.size(); ++i)
      if (story_.manifest.scenes[i] == scene) return "page" + std::to_string(i);
    return {};
  }

  void writeScene(size_t index) {
    const std::string& name = story_.manifest.scenes[index];
    const std::string page = "page" + std::to_string(index);
    out_ << "  subgraph cluster_" << page << " {\n"
         << "    label=" << dotString(std::to_string(index) + ": " + name) << ";\n"
         << "    style=rounded; color=gray50;\n"
         << "    " << page << " [label=" << dotString(name) << ", shape=folder, style=\"\"];\n";
    // Starting from the page's own node lets a page whose controllers have no sequences still lead
    // on to its next page.
    std::string last = page;
    std::vector<std::string> nextScenes;
    if (auto scene = story_.scenes.find(name); scene != story_.scenes.end()) {
      forEachComponentOf(scene->second, LorekitController::StaticClass(),
                         [&](const ComponentAt& controller) {
                           // Several controllers on one page are chained in the order they are
                           // found. The edges to next pages are drawn after this walk, so they all
                           // leave from the last controller's end.
                           last = writeController(scene->second, controller, page, last);
                           const std::string next = stringField(controller.node, "nextSceneName");
                           if (!next.empty()) nextScenes.push_back(next);
                         });
    }
    out_ << "  }\n";
    for (const std::string& next : nextScenes) {
      const std::string target = sceneNode(next);
      if (target.empty()) {
        // Written to pageEdges_ and not to out_, so the red node lands outside the page's cluster.
        pageEdges_ << "  " << page << "_missing [label=" << dotString("missing scene\n" + next)
                   << ", shape=octagon, color=red];\n";
        pageEdges_ << "  " << last << " -> " << page << "_missing [label=\"next\", color=red];\n";
      } else {
        pageEdges_ << "  " << last << " -> " << target << " [label=" << dotString("next: " + next)
                   << ", style=bold];\n";
      }
    }
  }

  // The sequence the container names, by component id or by the id of its object.
  const ComponentAt* findSequence(const std::vector<ComponentAt>& sequences,
                                  const nlohmann::json& reference) const {
    // The reference is either the id itself or something holding it under "id". Component ids are
    // tried over the whole list before object ids, so a component match wins even over an earlier
    // sequence whose object has that id. The result points into `sequences` and lasts only as long
    // as that vector is unchanged.
    std::string id =
        reference.is_string() ? reference.get<std::string>() : stringField(reference, "id");
    if (id.empty()) return nullptr;
    for (const ComponentAt& sequence : sequences)
      if (stringField(sequence.node, "$id") == id) return &sequence;
    for (const ComponentAt& sequence : sequences)
      if (sequence.objectId == id) return &sequence;
    return nullptr;
  }

  // Writes the controller's sequences after `last`; returns the node that ends them.
  std::string writeController(const JsonFile& scene, const ComponentAt& controller,
                              const std::string& page, std::string last) {
    // Collected from the whole scene before any container is read, because containers name their
    // sequences by id. The vector must not grow after this, as findSequence returns pointers into
    // it.
    std::vector<ComponentAt> sequences;
    forEachComponentOf(scene, LorekitSequence::StaticClass(),
                       [&](const ComponentAt& sequence) { sequences.push_back(sequence); });
    const auto containers = controller.node.find("allSequences");
    if (containers == controller.node.end() || !containers->is_array()) return last;
    for (size_t i = 0; i < containers->size(); ++i) {
      const auto& container = (*containers)[i];
      if (!container.is_object()) continue;
      const auto reference = container.find("sequence");
      const ComponentAt* sequence =
          reference == container.end() ? nullptr : findSequence(sequences, *reference);
      if (sequence == nullptr) continue;  // dropped when the scene starts
      // The counter runs on over the whole story, so a sequence named by two containers is drawn
      // twice under different ids.
      const std::string prefix = page + "_s" + std::to_string(sequenceCount_++);
      const auto script = story_.scripts.find(stringField(sequence->node, "assetGUID"));
      const bool inlineScript = script != story_.scripts.end() && script->second.isInline();
      // A script in the scene is titled by its component id, or by its object's name when that is
      // empty; other scripts go by their GUID.
      const std::string id = stringField(sequence->node, "$id");
      std::string title = inlineScript ? "sequence " + (id.empty() ? sequence->objectName : id) +
                                             " (script in the scene)"
                                       : "sequence " + stringField(sequence->node, "assetGUID");
      if (container.value("instantiate", false)) title += " (template)";
      const auto behavior = container.find("behavior");
      // The behavior may be stored by name or by number, so both forms are accepted.
      if (behavior != container.end() && (*behavior == "Destroy" || *behavior == 1))
        title += ", destroyed after";
      // A skipped container leaves `last` as it was, so the next drawn sequence joins directly to
      // the one before the gap.
      last = writeSequence(*sequence, prefix, title, last);
    }
    return last;
  }

  std::string writeSequence(const ComponentAt& sequence, const std::string& prefix,
                            const std::string& title, const std::string& previous) {
    const std::string guid = stringField(sequence.node, "assetGUID");
    out_ << "    subgraph cluster_" << prefix << " {\n"
         << "      label=" << dotString(title) << ";\n      style=dashed; color=gray70;\n";
    const std::string end = prefix + "_end";
    // Holds the node ids in the order visited, with the end node last. Jumps index into it by
    // event number, which relies on event.index being the event's position in that order, counted
    // from 0.
    std::vector<std::string> nodes;
    const auto script = story_.scripts.find(guid);
    struct Jump {
      size_t from;
      int64_t to;
    };
    std::vector<Jump> jumps;
    // One red node stands in for the events, so the chain still runs from the previous node
    // through it to the end.
    if (script == story_.scripts.end()) {
      out_ << "      " << prefix
           << "_none [label=" << dotString("no script\n" + scriptFilePath(guid))
           << ", color=red];\n";
      nodes.push_back(prefix + "_none");
    } else {
      forEachEvent(script->second, [&](const EventAt& event) {
        const std::string node = prefix + "_e" + std::to_string(event.index);
        nodes.push_back(node);
        std::string label = std::to_string(event.index) + ". ";
        std::string shape = "box";
        // This test has to come first, since the branches after it read through event.cls.
        if (event.cls == nullptr) {
          label += "broken event";
          // The text is pasted unquoted after "shape=", so it can carry further attributes along:
          // this one yields shape=box, color=red.
          shape = "box, color=red";
        } else if (event.cls->isA(LorekitTrigger::StaticClass())) {
          label += waitLabel(event);
          shape = "ellipse, style=filled, fillcolor=lightyellow";
        } else if (event.cls->isA(LorekitBranch::StaticClass())) {
          label += event.cls->name;
          shape = "diamond, style=\"\"";
          // A jump without a jumpTo gets -1, which draws no dashed edge and keeps the plain edge
          // to the next event.
          if (event.cls->name == "Jump")
            jumps.push_back({event.index, event.node.value("jumpTo", int64_t{-1})});
        } else {
          label += actionLabel(event);
        }
        out_ << "      " << node << " [label=" << dotString(label) << ", shape=" << shape << "];\n";
      });
    }
    out_ << "      " << end << " [label=\"end\", shape=point];\n    }\n";
    nodes.push_back(end);
    out_ << "    " << previous << " -> " << nodes.front() << ";\n";
    // An event that jumps gets no edge to its successor. With events 0 to 2 and a jump from 1 to
    // 0, the plain edges are 0 to 1 and 2 to the end, and the loop below adds the dashed 1 to 0.
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
      const bool jumpsAway = std::any_of(jumps.begin(), jumps.end(), [&](const Jump& jump) {
        return jump.from == i && jump.to >= 0;
      });
      if (!jumpsAway) out_ << "    " << nodes[i] << " -> " << nodes[i + 1] << ";\n";
    }
    for (const Jump& jump : jumps) {
      if (jump.to < 0) continue;
      // A target past the last event means the end: three events make four nodes, so a jumpTo of 3
      // or of 9 gives index 3, the end node.
      const size_t target = std::min(static_cast<size_t>(jump.to), nodes.size() - 1);
      // With constraint=false the edge does not affect the ranking, so a jump back leaves the
      // events in reading order.
      out_ << "    " << nodes[jump.from] << " -> " << nodes[target]
           << " [label=\"jump\", style=dashed, constraint=false];\n";
    }
    return end;
  }

  const CheckedStory& story_;
  std::ostringstream out_;
  std::ostringstream pageEdges_;
  size_t sequenceCount_ = 0;
};

}  // namespace

std::string storyGraphDot(const CheckedStory& story) {
  return GraphWriter(story).write();
}

}  // namespace lorekit_player
