// The Python module `kalvorin`: the command line's design, checks, messages and numbers
// for scripts and notebooks, with numpy arrays where the command line prints lists.
//
// A requirement goes through the same path as one `kalvorin-cli` invocation: its values
// become the texts of the requirement cells (a float by its shortest round-trip text,
// as a batch line's JSON number does), the design run of core designs it, and an order
// asked for is set as the order box sets it. So a design here and the CLI's JSON for the
// same requirement agree in every number and text.
//
// The design itself runs with the interpreter's lock released, so that a thread pool
// designs in parallel; the filters of the variants are synthesized when first asked for
// and kept with the design.

#include <pybind11/complex.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/format_number.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/quantized_filter.h"
#include "core/report/design.h"
#include "core/report/ladder.h"
#include "core/report/report.h"
#include "core/requirement_input.h"
#include "core/requirement_object.h"
#include "core/variant_filter.h"

namespace py = pybind11;

namespace kalvorin::python {

namespace {

using core::RequirementInput;

// A requirement the checker (or the shape of the command) refused: the program's own
// message and the requirement field it names.
struct RequirementFault {
  std::string Message;
  // Empty when neither the message nor the texts point to one argument; it becomes the exception's
  // field attribute.
  std::string Field;
};

// The field a message of the checker is about, by the fixed texts of core. A conversion
// error names no field by its text; the caller finds it by reading the texts in the
// checker's order.
std::string FieldOfMessage(std::string_view m) {
  namespace msg = core::messages;
  // The match is on the whole text, so a checker message that is in none of these lists falls
  // through to the empty string. A message newly added to core has to be added here too, or this
  // lookup gives no field for it.
  for (std::string_view t : {msg::AskDA, msg::RangeDA, msg::RangeDp, msg::RangeD1, msg::RangeE1}) {
    if (m == t) return "passband";
  }
  for (std::string_view t : {msg::AskA0, msg::RangeA0, msg::RangeDs, msg::RangeD2, msg::RangeE2, msg::A0AboveDA}) {
    if (m == t) return "stopband";
  }
  for (std::string_view t : {msg::AskF1, msg::F1AboveZero, msg::AskF2, msg::F2AboveF1, msg::AskF3, msg::F3AboveF2,
                             msg::AskF4, msg::F4AboveF3}) {
    if (m == t) return "edges";
  }
  // F4BelowHalfSampling and F2BelowHalfSampling name an edge as well, but are filed under fs and
  // not under edges.
  for (std::string_view t : {msg::SamplingAboveZero, msg::F4BelowHalfSampling, msg::F2BelowHalfSampling}) {
    if (m == t) return "fs";
  }
  return "";
}

// The first of the requirement's texts (in the checker's order) that is not a number.
std::string FieldNotANumber(const RequirementInput& r) {
  // An empty text is passed over: it is absent rather than malformed, so it must not be taken for
  // the text that failed to convert.
  auto bad = [](const std::string& text) { return !text.empty() && !core::TryParseNumber(text, '.'); };
  // The order of these checks decides the answer when several texts are bad: with passband "1",
  // stopband "abc" and fs "x" the result is "stopband".
  if (bad(r.Passband)) return "passband";
  if (bad(r.Stopband)) return "stopband";
  for (const std::string& e : r.Edges) {
    if (bad(e)) return "edges";
  }
  if (r.SamplingFrequency && bad(*r.SamplingFrequency)) return "fs";
  return "";
}

// The message is looked up first, because a value that parses well can still be out of range; the
// texts are searched just when the lookup gives nothing. As this does not return, callers may use
// their report right after the check that leads here.
[[noreturn]] void Refuse(const RequirementInput& r, const std::string& message) {
  std::string field = FieldOfMessage(message);
  if (field.empty()) field = FieldNotANumber(r);
  throw RequirementFault{message, field};
}

// The cell text a Python value stands for: a str as it is, an int by its digits, a float
// by its shortest round-trip text. Anything else (a bool among them) is a TypeError.
std::string CellText(const py::handle& value, const char* what) {
  // A str goes on unparsed. Whether it is a number is left to the code that reads the requirement,
  // and Refuse then finds the field.
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  // Python's bool is a subclass of int, so this test has to stand before the int one; otherwise
  // True would pass there and become the text "True".
  if (py::isinstance<py::bool_>(value)) throw py::type_error(std::string(what) + " must be a number or a str, not bool");
  // Goes through str and not through a double, so an int beyond 2**53 keeps its digits:
  // 9007199254740993 stays as it is, where a double would hold 9007199254740992.
  if (py::isinstance<py::int_>(value)) return py::str(value).cast<std::string>();
  if (py::isinstance<py::float_>(value) || py::hasattr(value, "__float__")) {
    // Asking for __float__ lets in numpy scalars and Decimal as well. The value is a double from
    // here on, so numpy.float32(0.1) comes through as 0.10000000149011612 and not as 0.1.
    const double x = py::cast<double>(value.attr("__float__")());
    if (!std::isfinite(x)) throw py::value_error(std::string(what) + " must be finite");
    return core::ShortestNumberText(x);
  }
  throw py::type_error(std::string(what) + " must be a number or a str, not " +
                       py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>());
}

// The position found is handed to the engine's FromIndex functions, so the order of each name
// table has to agree with the engine's numbering. The comparison is exact, capitals included, and
// a failed one lists the table's names in the error.
template <std::size_t N>
int ChoiceIndex(const std::array<std::string_view, N>& names, const py::handle& value, const char* what) {
  if (!py::isinstance<py::str>(value)) throw py::type_error(std::string(what) + " must be a str");
  const std::string text = value.cast<std::string>();
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == text) return static_cast<int>(i);
  }
  std::string choices;
  for (std::size_t i = 0; i < N; ++i) choices += (i ? ", " : "") + std::string(names[i]);
  throw py::value_error(std::string(what) + " must be one of " + choices + ", not '" + text + "'");
}

RequirementInput RequirementOf(const py::handle& kind, const py::handle& approx, const py::handle& passband,
                               const py::handle& stopband, const py::handle& edges, const py::handle& system,
                               const py::handle& fs) {
  RequirementInput r;
  r.FilterKind = engine::FilterKindFromIndex(ChoiceIndex(core::KindNames, kind, "kind"));
  r.Approximation = engine::ApproximationFromIndex(ChoiceIndex(core::ApproximationNames, approx, "approx"));
  r.ToleranceSystem = engine::ToleranceSystemFromIndex(ChoiceIndex(core::SystemNames, system, "system"));
  r.Passband = CellText(passband, "passband");
  r.Stopband = CellText(stopband, "stopband");
  // A str is iterable in Python, and "800" would otherwise be taken as the three edges 8, 0 and 0.
  // The number of edges is not checked at this point.
  if (py::isinstance<py::str>(edges) || !py::hasattr(edges, "__iter__")) {
    throw py::type_error("edges must be a sequence of numbers");
  }
  for (const py::handle e : edges) r.Edges.push_back(CellText(e, "edges"));
  // None leaves the optional empty, and that emptiness is what makes ChoicesOf select an analog
  // design.
  if (!fs.is_none()) r.SamplingFrequency = CellText(fs, "fs");
  return r;
}

// An order as the order box shows it, from a Python int.
std::optional<int> OrderOf(const py::handle& order) {
  if (order.is_none()) return std::nullopt;
  if (py::isinstance<py::bool_>(order) || !py::isinstance<py::int_>(order)) throw py::type_error("order must be an int");
  // Read as long long so that the range test sees the full value; the narrowing to int comes after
  // it, when n is known to lie in 0..MaxShownOrder.
  const long long n = order.cast<long long>();
  if (n < 0 || n > core::MaxShownOrder) {
    // The reader of the "order" key is run on the refused number just for its message, and the
    // requirement it may fill is thrown away. value_or covers the case in which the reader finds
    // no fault.
    RequirementInput ignored;
    throw RequirementFault{core::ReadRequirementKey("order", std::to_string(n), ignored).value_or(""), "order"};
  }
  return static_cast<int>(n);
}

core::Choices ChoicesOf(const RequirementInput& r) {
  core::Choices c;
  c.FilterKind = r.FilterKind;
  c.Approximation = r.Approximation;
  c.ToleranceSystem = r.ToleranceSystem;
  c.Realization = r.SamplingFrequency ? engine::Realization::Digital : engine::Realization::Analog;
  return c;
}

// One design and the filters of its variants, synthesized on first use.
struct DesignData {
  // Kept with the edges already read into it by RunDesign, because HeaderOf runs the design again
  // from a copy.
  RequirementInput Requirement;
  core::Choices Choices;
  core::DesignReport Report;
  // A mutex can be neither copied nor moved, and so neither can this struct; that is why Design
  // and Variant hold it through a shared_ptr.
  std::mutex FiltersLock;
  // One slot for each variant of the report, in the same order. An empty slot means not yet asked
  // for; a variant without a filter still fills its slot, with Available false and a Reason.
  std::vector<std::optional<core::VariantFilter>> Filters;

  const core::VariantFilter& FilterOf(std::size_t index) {
    // Held during the synthesis, so two threads asking for one variant build it once, while
    // threads asking for different variants of the same design wait for each other. The reference
    // returned stays valid after the unlock: a filled slot is not written again and the vector is
    // not resized after RunDesign.
    std::lock_guard lock(FiltersLock);
    // If the synthesis throws, the slot stays empty and the next call tries again.
    if (!Filters[index]) Filters[index] = core::FilterOfVariant(Report.State, Choices, Report.Variants[index].Number);
    return *Filters[index];
  }
};

struct Variant {
  // Shared ownership keeps the data alive for a variant that a script still holds after dropping
  // the Design object.
  std::shared_ptr<DesignData> Design;
  // Zero-based position in the report's Variants and in Filters alike; the number shown to the
  // user is Row().Number.
  std::size_t Index = 0;

  // Read without the mutex, since the report is not changed once RunDesign has returned it.
  const core::VariantReport& Row() const { return Design->Report.Variants[Index]; }

  // The filter, or a ValueError with its reason when the variant has none.
  const core::VariantFilter& Filter() const {
    const core::VariantFilter* f = nullptr;
    {
      // Released before FilterOf takes its mutex: a thread waiting there with the interpreter's
      // lock in hand would hold up the other Python threads for a whole synthesis. FilterOf has
      // given the mutex back before the end of this block takes the interpreter's lock again, so
      // the two locks are not waited for crosswise.
      py::gil_scoped_release release;
      f = &Design->FilterOf(Index);
    }
    if (!f->Available) throw py::value_error("variant " + std::to_string(Row().Number) + ": " + f->Reason);
    return *f;
  }
};

py::array_t<std::complex<double>> ComplexArray(const std::vector<std::complex<double>>& v) {
  // The array owns fresh, uninitialized memory, so the result does not depend on v. The unchecked
  // accessor tests no bounds; the loop stays inside because its limit and the array's size both
  // come from v.size().
  py::array_t<std::complex<double>> a(static_cast<py::ssize_t>(v.size()));
  auto m = a.mutable_unchecked<1>();
  for (std::size_t i = 0; i < v.size(); ++i) m(static_cast<py::ssize_t>(i)) = v[i];
  return a;
}

py::array_t<double> RealArray(const std::vector<double>& v) {
  py::array_t<double> a(static_cast<py::ssize_t>(v.size()));
  auto m = a.mutable_unchecked<1>();
  for (std::size_t i = 0; i < v.size(); ++i) m(static_cast<py::ssize_t>(i)) = v[i];
  return a;
}

py::object OptionalFloat(const std::optional<double>& x) { return x ? py::object(py::float_(*x)) : py::none(); }

py::object EdgesTuple(const std::optional<std::vector<double>>& edges) {
  if (!edges) return py::none();
  py::tuple t(edges->size());
  for (std::size_t i = 0; i < edges->size(); ++i) t[i] = py::float_((*edges)[i]);
  return t;
}

// Builds plain dicts and not Variant objects, because a ladder rung has no DesignData from which a
// filter could be synthesized.
py::dict PlainVariant(const core::VariantReport& v) {
  py::dict d;
  d["number"] = v.Number;
  d["available"] = v.Available;
  d["ripple_dB"] = OptionalFloat(v.Ripple_dB);
  d["attenuation_dB"] = OptionalFloat(v.Attenuation_dB);
  d["edges"] = EdgesTuple(v.Edges);
  d["cells"] = v.Cells;
  return d;
}

std::shared_ptr<DesignData> RunDesign(RequirementInput requirement) {
  // The edge texts are passed as a copy, since the same call also gets the requirement that owns
  // them and may write to it. A fault from here is about the edges whatever its text says, so the
  // lookup in Refuse is not needed.
  if (auto fault = core::ReadRequirementEdges(std::vector<std::string>(requirement.Edges), requirement))
    throw RequirementFault{*fault, "edges"};
  // Declared outside the block so that the result survives it. Inside, the work is on C++ data
  // alone; the Python calls further down need the interpreter's lock back.
  core::DesignOutcome outcome;
  {
    py::gil_scoped_release release;
    outcome = core::Design(requirement);
  }
  if (!outcome.Report) Refuse(requirement, outcome.Message);
  // The notes kalvorin-cli writes on standard error for an order it did not design as asked.
  if (outcome.OrderRaised) {
    const std::string note = "order raised to the minimal order " + std::to_string(outcome.Report->MinimalOrder);
    PyErr_WarnEx(PyExc_UserWarning, note.c_str(), 1);
  }
  if (outcome.OrderRounded) {
    const std::string note = "order raised to the next even order " + std::to_string(outcome.Report->Order);
    PyErr_WarnEx(PyExc_UserWarning, note.c_str(), 1);
  }
  auto data = std::make_shared<DesignData>();
  // Has to run before the next statement, which moves the requirement away.
  data->Choices = ChoicesOf(requirement);
  data->Requirement = std::move(requirement);
  data->Report = std::move(*outcome.Report);
  // Sized after the report has been moved in, and once for good: FilterOf indexes without a check
  // and hands out references into this vector.
  data->Filters.resize(data->Report.Variants.size());
  return data;
}

struct Design {
  std::shared_ptr<DesignData> Data;
};

// A word length from Python: an int 4..32, or "min" for the shortest one.
struct WordLengthChoice {
  int Bits = 0;
  bool Shortest = false;
};

WordLengthChoice WordLengthOf(const py::handle& value) {
  // Digits in a str, such as "16", pass this test too, because both types go through the same text
  // reader below. A numpy integer is refused, as it is not a Python int.
  if (py::isinstance<py::bool_>(value) || !(py::isinstance<py::str>(value) || py::isinstance<py::int_>(value))) {
    throw py::type_error("word_length must be an int or \"min\"");
  }
  // Read by the rule of the requirement object's "wordlength", as the command line does.
  RequirementInput r;
  // r is a scratch requirement: the reader puts its result into r.Filter, from where it is taken.
  // A fault becomes a ValueError and not a RequirementError, since the word length is no field of
  // the requirement.
  if (auto fault = core::ReadRequirementKey("wordlength", py::str(value).cast<std::string>(), r)) {
    throw py::value_error(*fault);
  }
  return {r.Filter.WordLength.value_or(0), r.Filter.ShortestWordLength};
}

py::array_t<double> SectionArray(const std::vector<engine::Section>& sections) {
  py::array_t<double> a({static_cast<py::ssize_t>(sections.size()), py::ssize_t{6}});
  auto m = a.mutable_unchecked<2>();
  for (std::size_t i = 0; i < sections.size(); ++i) {
    for (py::ssize_t j = 0; j < 6; ++j) m(static_cast<py::ssize_t>(i), j) = static_cast<double>(sections[i][j]);
  }
  return a;
}

// The variant's design once more as the command line runs it with --variant V and the
// header asked for: the header text exactly as kalvorin-cli --format prints it.
std::string HeaderOf(const Variant& v, core::HeaderLayout layout, const std::optional<WordLengthChoice>& word) {
  RequirementInput r = v.Design->Requirement;
  // The order is pinned to the one reached, not the one asked for: if 4 was asked for and raised
  // to 8, this run is told 8. The run's OrderRaised and OrderRounded flags are not looked at, so
  // the warnings of RunDesign are not repeated.
  r.Order = v.Design->Report.Order;
  // Clears the filter options the requirement may carry, so that the variant, layout and word
  // length set here are the full set.
  r.Filter = {};
  r.Filter.Variant = v.Row().Number;
  r.Filter.Header = layout;
  if (word) {
    if (word->Shortest) r.Filter.ShortestWordLength = true;
    else r.Filter.WordLength = word->Bits;
  }
  core::DesignOutcome outcome;
  {
    py::gil_scoped_release release;
    outcome = core::Design(r);
  }
  if (!outcome.Report) throw py::value_error(outcome.Message);
  // The run can succeed as a whole while the requested variant has no filter, so its row is looked
  // up by number and its reason raised. A row of another variant without a filter does not matter.
  for (const core::VariantReport& row : outcome.Report->Variants) {
    if (row.Number == r.Filter.Variant && row.Filter && !row.Filter->Available) {
      throw py::value_error("variant " + std::to_string(row.Number) + ": " + row.Filter->Reason);
    }
  }
  return outcome.Report->HeaderText;
}

constexpr const char* DesignDoc = R"doc(Design a filter to a requirement, as kalvorin-cli does.

Parameters
----------
kind : {"lowpass", "highpass", "bandpass", "bandstop"}
approx : {"butterworth", "chebyshev", "inverse-chebyshev", "zolotarev-cauer"}
passband : float, int or str
    The first tolerance: dA in dB, Dp, D1 or E1, by `system`.
stopband : float, int or str
    The second tolerance: A0 in dB, Ds, D2 or E2.
edges : sequence of float, int or str
    The band edges F1, F2 (lowpass, highpass) or F1..F4 (bandpass, bandstop), in any
    frequency unit; the results are in the same unit.
system : {"dA,A0", "Dp,Ds", "D1,D2", "E1,E2"}, optional
    The tolerance system of `passband` and `stopband` (default "dA,A0").
fs : float, optional
    The sampling frequency of a digital design (bilinear transform with pre-warped
    edges); None (default) designs an analog filter.
order : int, optional
    The order as the program shows it: N, or 2N for bandpass and bandstop. An order
    below the minimal one designs at the minimal order with a UserWarning, an odd
    order of a band kind as the command line treats it.

Returns
-------
Design
    ``minimal_order``, ``order``, ``prototype_order``, ``variants`` (eleven, or seven
    for lowpass and highpass) and ``bandstop_optimum``.

Raises
------
RequirementError
    The requirement is refused: the program's own message (in Russian, the text the
    command line prints) and ``field``, the argument it is about.
TypeError
    An argument of the wrong type.

Examples
--------
>>> import kalvorin
>>> d = kalvorin.design("bandpass", "zolotarev-cauer", 1, 40,
...                     [800, 1000, 2000, 2500], fs=8000)
>>> d.minimal_order
8
>>> sos = d.variants[0].sos()      # for scipy.signal.sosfilt, sosfreqz
)doc";

constexpr const char* LadderDoc = R"doc(The order ladder: what each order above the minimal one buys.

Parameters
----------
kind, approx, passband, stopband, edges, system, fs
    As for `design`; `approx` may also be "all" for the four approximations.
steps : int
    How many order-box steps above the minimal order (1 for lowpass and highpass,
    2 for the band kinds).

Returns
-------
list of dict
    One per approximation: ``approx``, ``minimal_order`` and ``rungs``, each rung a dict
    of ``order``, ``prototype_order`` and ``variants`` (variants 1..5 as dicts of
    ``number``, ``available``, ``ripple_dB``, ``attenuation_dB``, ``edges``, ``cells``).
)doc";

}  // namespace

}  // namespace kalvorin::python

using namespace kalvorin;
using namespace kalvorin::python;

// The name given here has to match the file name of the built extension, because Python derives
// the init function it looks for from that name.
PYBIND11_MODULE(kalvorin, m) {
  m.doc() = "Kalvorin: minimal order and eleven design variants of frequency-selective filters.\n\n"
            "The same design, checks, messages and numbers as the kalvorin-cli command and the\n"
            "desktop program. Start with help(kalvorin.design).";
  m.attr("__version__") = KALVORIN_VERSION;

  // Static, because the translator lambda captures nothing and runs after this init function has
  // returned. With ValueError as the base, a script that catches ValueError also catches a refused
  // requirement.
  static py::exception<RequirementFault> requirementError(m, "RequirementError", PyExc_ValueError);
  requirementError.doc() =
      "A requirement the program refuses. str(e) is the program's own message (Russian, the text\n"
      "kalvorin-cli prints); e.field names the argument it is about (\"passband\", \"stopband\",\n"
      "\"edges\", \"fs\" or \"order\"; \"\" when no single one).";
  // RequirementFault does not derive from std::exception, so pybind11's built-in translation would
  // not carry its message. Another exception type leaves the lambda through the rethrow, and
  // pybind11 hands it on to the next translator.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const RequirementFault& fault) {
      // The instance is made by calling the class, so that field can be set on it before it is
      // raised; setting the error by its text alone would give no object to attach it to.
      // PyErr_SetObject takes its own reference, so the local one may go.
      py::object error = py::reinterpret_borrow<py::object>(requirementError.ptr())(py::str(fault.Message));
      error.attr("field") = fault.Field;
      PyErr_SetObject(requirementError.ptr(), error.ptr());
    }
  });

  py::class_<Variant>(m, "Variant", "One design variant: a row of the table and, when available, its filter.")
      .def_property_readonly("number", [](const Variant& v) { return v.Row().Number; }, "The variant number, 1..11.")
      .def_property_readonly("available", [](const Variant& v) { return v.Row().Available; },
                             "False when the table shows the variant as *******.")
      .def_property_readonly("ripple_dB", [](const Variant& v) { return OptionalFloat(v.Row().Ripple_dB); },
                             "The row's passband ripple in dB (None when not available).")
      .def_property_readonly("attenuation_dB", [](const Variant& v) { return OptionalFloat(v.Row().Attenuation_dB); },
                             "The row's stopband attenuation in dB (None when not available).")
      .def_property_readonly("edges", [](const Variant& v) { return EdgesTuple(v.Row().Edges); },
                             "The row's band edges in the unit of the requirement (None when not available).")
      .def_property_readonly("description", [](const Variant& v) { return std::string(v.Row().Description); },
                             "What the variant does with the order's slack (Russian).")
      .def_property_readonly("cells", [](const Variant& v) { return v.Row().Cells; },
                             "The row's cells as the table shows them (tolerances, then F1..).")
      .def_property_readonly("filter_reason",
                             [](const Variant& v) -> py::object {
                               // Goes to FilterOf directly, because Variant::Filter raises for a
                               // variant without a filter, and that is the very case this property
                               // has to answer. Reading it synthesizes the filter if nothing has
                               // done so yet.
                               const core::VariantFilter* f = nullptr;
                               {
                                 py::gil_scoped_release release;
                                 f = &v.Design->FilterOf(v.Index);
                               }
                               if (f->Available) return py::none();
                               return py::str(f->Reason);
                             },
                             "Why the variant has no filter, or None when it has one.")
      .def(
          "zpk",
          [](const Variant& v) {
            const core::VariantFilter& f = v.Filter();
            // An empty Gain is rebuilt from its sign and logarithm: GainSign -1 with Log10Gain 3
            // gives -1000, while Log10Gain 400 overflows to an infinity with that sign.
            const double k = f.Gain ? *f.Gain : f.GainSign * std::pow(10.0, f.Log10Gain);
            return py::make_tuple(ComplexArray(f.Zeros), ComplexArray(f.Poles), k);
          },
          R"doc(The filter as zeros, poles and gain.

Returns
-------
z, p : ndarray of complex
    Zeros and poles, in the s-plane (omega = 2*pi*f, f in the unit of the edges) for an
    analog design, in the z-plane for a digital one, as scipy.signal's zpk form.
k : float
    The gain (inf when it leaves the double range: an analog filter of high order with
    edges in Hz; the sections stay usable).

Raises
------
ValueError
    The variant has no filter (see ``filter_reason``).
)doc")
      .def(
          "sos",
          [](const Variant& v) {
            const core::VariantFilter& f = v.Filter();
            // The error needs both an empty list and a reason to report; an empty list alone
            // raises nothing and gives a (0, 6) array.
            if (f.Sections.empty() && !f.SectionsReason.empty()) {
              throw py::value_error("variant " + std::to_string(v.Row().Number) + ": " + f.SectionsReason);
            }
            py::array_t<double> a({static_cast<py::ssize_t>(f.Sections.size()), py::ssize_t{6}});
            auto m = a.mutable_unchecked<2>();
            for (std::size_t i = 0; i < f.Sections.size(); ++i) {
              for (py::ssize_t j = 0; j < 6; ++j) m(static_cast<py::ssize_t>(i), j) = f.Sections[i][j];
            }
            return a;
          },
          R"doc(The filter as second-order sections, an ndarray of shape (n, 6).

Each row is [b0, b1, b2, a0, a1, a2]; for a digital design in ascending powers of z^-1
with a0 = 1 — scipy.signal's convention, for sosfilt and sosfreqz as it is; for an
analog design in descending powers of s.

Raises
------
ValueError
    The variant has no filter, or a coefficient leaves the double range.
)doc")
      .def(
          "response",
          [](const Variant& v, const py::object& points) {
            const core::VariantFilter& f = v.Filter();
            std::vector<double> grid;
            // True would count as the int 1, so bools are kept out of this branch; they fall to
            // the sequence cast, which refuses them.
            if (py::isinstance<py::int_>(points) && !py::isinstance<py::bool_>(points)) {
              const long long n = points.cast<long long>();
              // Tested before the cast to int below, which would turn 2**32 + 1 into 1.
              if (n < 1 || n > core::MaxResponsePoints) {
                throw py::value_error("points must be 1.." + std::to_string(core::MaxResponsePoints));
              }
              grid = core::DefaultResponseGrid(v.Design->Report.State, v.Design->Choices, static_cast<int>(n));
            } else {
              grid = py::cast<std::vector<double>>(points);
              for (double x : grid) {
                // Written as a negated comparison so that NaN fails it as well as a negative
                // number; infinity is left to isfinite.
                if (!(x >= 0.0) || !std::isfinite(x)) throw py::value_error("frequencies must be finite and >= 0");
              }
            }
            core::FilterResponse r;
            {
              py::gil_scoped_release release;
              // f refers into the design's data, which v keeps alive during the call, and grid and
              // r are C++ values, so nothing in this block needs the interpreter.
              r = core::ResponseOf(f, grid);
            }
            py::dict d;
            d["frequency"] = RealArray(r.Frequency);
            d["attenuation_dB"] = RealArray(r.Attenuation_dB);
            d["phase_rad"] = RealArray(r.Phase_rad);
            d["group_delay"] = RealArray(r.GroupDelay);
            return d;
          },
          py::arg("points") = 1000,
          R"doc(The response of the filter.

Parameters
----------
points : int or sequence of float, optional
    How many frequencies, spaced logarithmically from a decade below the lowest edge to
    a decade above the highest (or to fs/2), as kalvorin-cli --response; or the
    frequencies themselves, in the unit of the edges. Default 1000.

Returns
-------
dict of ndarray
    ``frequency``, ``attenuation_dB`` (positive = attenuated), ``phase_rad`` (principal
    value) and ``group_delay`` (seconds for edges in Hz).
)doc")
      .def(
          "quantize",
          [](const Variant& v, const py::object& wordLength) {
            // The order of the checks decides the error: a bad word length first, then an analog
            // design, and the filter last, so an analog design is refused without any synthesis.
            const WordLengthChoice word = WordLengthOf(wordLength);
            if (v.Design->Choices.Realization != engine::Realization::Digital) {
              throw py::value_error(std::string(core::messages::QuantizeAnalog));
            }
            const core::VariantFilter& f = v.Filter();
            core::QuantizedVariant q;
            {
              py::gil_scoped_release release;
              q = core::QuantizeVariant(v.Design->Report.State, v.Design->Choices, f, word.Bits, word.Shortest);
            }
            if (!q.Available) throw py::value_error("variant " + std::to_string(v.Row().Number) + ": " + q.Reason);
            const core::QuantizedCascade& c = q.Cascade;
            // Five columns and not six, as a0 is left out. A row is read together with the entry
            // of shifts at the same index: the integer 8192 with 14 fraction bits is 8192 / 16384
            // = 0.5.
            py::array_t<std::int64_t> integers({static_cast<py::ssize_t>(c.Integers.size()), py::ssize_t{5}});
            auto m = integers.mutable_unchecked<2>();
            for (std::size_t i = 0; i < c.Integers.size(); ++i) {
              for (py::ssize_t j = 0; j < 5; ++j) m(static_cast<py::ssize_t>(i), j) = c.Integers[i][static_cast<std::size_t>(j)];
            }
            py::dict d;
            d["word_length"] = c.WordLength;
            d["integers"] = integers;
            // Given a pointer and no owner, array_t copies the data, so the array may outlive q.
            d["shifts"] = py::array_t<int>(static_cast<py::ssize_t>(c.Shifts.size()), c.Shifts.data());
            d["sections"] = SectionArray(c.Values);
            d["scaled_sections"] = SectionArray(q.Scaled);
            d["poles"] = ComplexArray(c.Poles);
            d["stable"] = c.Stable;
            d["meets_requirement"] = q.MeetsRequirement;
            d["worst_deviation_dB"] = q.WorstDeviation_dB;
            d["minimal_word_length"] = q.ShortestWordLength ? py::object(py::int_(*q.ShortestWordLength)) : py::none();
            return d;
          },
          py::arg("word_length") = "min",
          R"doc(The filter's sections rounded to a fixed-point word length, as kalvorin-cli --wordlength.

The sections are first scaled so that the gain from the input to every section's output
peaks at 1; each section's five coefficients b0 b1 b2 a1 a2 then share one format, the
most fraction bits for which they fit a two's-complement word, rounded to the nearest.

Parameters
----------
word_length : int or "min", optional
    4..32 bits, or "min" (default): the shortest word length at which the rounded filter is
    stable and meets the requirement, counting upward from 4.

Returns
-------
dict
    ``word_length``; ``integers`` (ndarray (n, 5) of b0 b1 b2 a1 a2) and ``shifts`` (the
    fraction bits of each section: a coefficient is c * 2**-shift); ``sections``, the
    rounded coefficients as an (n, 6) sos array for scipy.signal; ``scaled_sections``,
    the exact sections after the scaling; ``poles`` of the rounded filter; ``stable``;
    ``meets_requirement``; ``worst_deviation_dB`` from the variant's row; and
    ``minimal_word_length`` (with "min"; None when not even 32 bits meet the
    requirement, and the sections are then rounded to 32 bits).

Raises
------
ValueError
    An analog design, a variant without a filter, or a word length outside 4..32.
)doc")
      .def(
          "header",
          [](const Variant& v, const std::string& layout, const py::object& wordLength) {
            const std::optional<core::HeaderLayout> l = core::HeaderLayoutOf(layout);
            if (!l) throw py::value_error("layout must be one of c, cmsis-f32, cmsis-q15, cmsis-q31, not '" + layout + "'");
            std::optional<WordLengthChoice> word;
            if (!wordLength.is_none()) word = WordLengthOf(wordLength);
            return HeaderOf(v, *l, word);
          },
          py::arg("layout") = "c", py::arg("word_length") = py::none(),
          R"doc(The variant's filter as a C99 header, as kalvorin-cli --format prints it.

Parameters
----------
layout : {"c", "cmsis-f32", "cmsis-q15", "cmsis-q31"}, optional
    "c" (default): double and float sections with transposed direct form II kernels, and
    with `word_length` the fixed-point integers, shifts and a reference kernel; the others
    the coefficient arrays of the CMSIS-DSP biquad cascade functions.
word_length : int or "min", optional
    With layout "c": the fixed-point part at this word length.

Returns
-------
str
)doc")
      .def("__repr__", [](const Variant& v) {
        const core::VariantReport& r = v.Row();
        std::string s = "<kalvorin.Variant " + std::to_string(r.Number);
        if (!r.Available) return s + " not available>";
        // The first cell follows a colon and the others a blank: number 3 with the cells 1.0 and
        // 40.0 reads "Variant 3: 1.0 40.0".
        for (std::size_t i = 0; i < r.Cells.size(); ++i) s += (i ? " " : ": ") + r.Cells[i];
        return s + ">";
      });

  // Registered before design is defined below, so that the signature shown by help names the
  // Python class and not the C++ type.
  py::class_<Design>(m, "Design", "A designed requirement: the order and the variants.")
      .def_property_readonly("minimal_order", [](const Design& d) { return d.Data->Report.MinimalOrder; },
                             "The minimal order as shown: N, or 2N for bandpass and bandstop.")
      .def_property_readonly("order", [](const Design& d) { return d.Data->Report.Order; },
                             "The order designed, as shown.")
      .def_property_readonly("prototype_order", [](const Design& d) { return d.Data->Report.PrototypeOrder; },
                             "N, the order of the lowpass prototype.")
      .def_property_readonly(
          "variants",
          [](const Design& d) {
            py::list list;
            // A new list is made on each access, but its items share d.Data: asking for
            // d.variants[0] twice gives two objects and one synthesized filter.
            for (std::size_t i = 0; i < d.Data->Report.Variants.size(); ++i) list.append(Variant{d.Data, i});
            return list;
          },
          "The variants 1..11 (1..7 for lowpass and highpass), in order.")
      .def_property_readonly(
          "bandstop_optimum",
          [](const Design& d) -> py::object {
            const auto& offer = d.Data->Report.BandstopOffer;
            if (!offer) return py::none();
            py::dict o;
            o["order"] = offer->Order;
            o["prototype_order"] = offer->PrototypeOrder;
            o["edges"] = py::make_tuple(offer->Edges[0], offer->Edges[1], offer->Edges[2], offer->Edges[3]);
            o["hint"] = offer->Hint;
            return o;
          },
          "Bandstop only: the lower order that passband edges moved inward give, with those edges; else None.")
      .def(
          "json", [](const Design& d) {
            std::string text;
            // The call appends, so text starts out empty. It takes the stored report and runs no
            // new design, unlike a variant's header.
            core::AppendReportJson(text, d.Data->Report);
            return text;
          },
          "The design as kalvorin-cli --format json prints it (one line).")
      .def("__repr__", [](const Design& d) {
        return "<kalvorin.Design order " + std::to_string(d.Data->Report.Order) + " (minimal " +
               std::to_string(d.Data->Report.MinimalOrder) + "), " + std::to_string(d.Data->Report.Variants.size()) +
               " variants>";
      });

  // The arguments arrive as py::object and not as C++ types, so that CellText, ChoiceIndex and
  // OrderOf decide what is accepted and word the errors themselves.
  m.def(
      "design",
      [](const py::object& kind, const py::object& approx, const py::object& passband, const py::object& stopband,
         const py::object& edges, const py::object& system, const py::object& fs, const py::object& order) {
        RequirementInput r = RequirementOf(kind, approx, passband, stopband, edges, system, fs);
        r.Order = OrderOf(order);
        return Design{RunDesign(std::move(r))};
      },
      py::arg("kind"), py::arg("approx"), py::arg("passband"), py::arg("stopband"), py::arg("edges"), py::kw_only(),
      py::arg("system") = "dA,A0", py::arg("fs") = py::none(), py::arg("order") = py::none(), DesignDoc);

  // The py::arg list is matched to the lambda's parameters by position, so the two have to change
  // together. steps stands before system and fs, because those two follow kw_only and can be given
  // by name alone.
  m.def(
      "ladder",
      [](const py::object& kind, const py::object& approx, const py::object& passband, const py::object& stopband,
         const py::object& edges, const py::object& steps, const py::object& system, const py::object& fs) {
        const bool all = py::isinstance<py::str>(approx) && approx.cast<std::string>() == core::AllApproximationsName;
        // For "all" the first name of the table is passed in its place, so that RequirementOf gets
        // a name it accepts; AllApproximations carries the actual wish.
        RequirementInput r =
            RequirementOf(kind, all ? py::str(core::ApproximationNames[0]) : approx, passband, stopband, edges, system, fs);
        r.AllApproximations = all;
        if (py::isinstance<py::bool_>(steps) || !py::isinstance<py::int_>(steps)) throw py::type_error("steps must be an int");
        const long long k = steps.cast<long long>();
        // steps is no field of the requirement, hence a plain ValueError. 0 is accepted, and the
        // cast to int comes after the test.
        if (k < 0 || k > core::MaxShownOrder) {
          throw py::value_error("steps must be 0.." + std::to_string(core::MaxShownOrder));
        }
        r.Ladder = static_cast<int>(k);
        if (auto fault = core::ReadRequirementEdges(std::vector<std::string>(r.Edges), r))
          throw RequirementFault{*fault, "edges"};
        core::LadderOutcome outcome;
        {
          py::gil_scoped_release release;
          outcome = core::DesignLadder(r);
        }
        if (!outcome.Report) Refuse(r, outcome.Message);
        // Built after the released block has ended, since making Python objects needs the
        // interpreter's lock. The report itself is dropped on return.
        py::list result;
        for (const core::ApproximationLadder& l : outcome.Report->Ladders) {
          py::dict entry;
          // Turns the engine's value back into a name through the table that approx is checked
          // against, so the string can be passed to design as it is.
          entry["approx"] = std::string(core::ApproximationNames[static_cast<std::size_t>(engine::ListIndex(l.Approximation))]);
          entry["minimal_order"] = l.MinimalOrder;
          py::list rungs;
          for (const core::LadderRungReport& rung : l.Rungs) {
            py::dict rd;
            rd["order"] = rung.Order;
            rd["prototype_order"] = rung.PrototypeOrder;
            py::list variants;
            for (const core::VariantReport& v : rung.Variants) variants.append(PlainVariant(v));
            rd["variants"] = variants;
            rungs.append(rd);
          }
          entry["rungs"] = rungs;
          result.append(entry);
        }
        return result;
      },
      py::arg("kind"), py::arg("approx"), py::arg("passband"), py::arg("stopband"), py::arg("edges"), py::arg("steps"),
      py::kw_only(), py::arg("system") = "dA,A0", py::arg("fs") = py::none(), LadderDoc);
}
