// A module with one C function and state of its own.
namespace {

int calls = 0;

} // namespace

extern "C" int sample_count_calls(int step)
{
    calls += step;
    return calls;
}
