// Times Mono's BinaryFormatter on the game's mid-game save record, both ways, for
// bench/codec-vs-mono.sh. Compiled with tools/nrbf-fixtures/Generate.cs, which declares the
// record's class and its values, as Dirivodiv.exe, so that the stream's library name is the one
// the game's own save carries.
//
// usage: mono Dirivodiv.exe BYTES-FILE [ITERATIONS [REPETITIONS]]
// Writes the record's bytes to BYTES-FILE (the script compares them with ours), warms up, then
// times ITERATIONS serialisations and deserialisations per repetition and prints the median
// nanoseconds per operation of the repetitions.
using System;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class CodecBench {
    static PlayerData decoded;

    static double NanosecondsPerOp(Action op, int iterations) {
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < iterations; i++) op();
        watch.Stop();
        return watch.Elapsed.TotalMilliseconds * 1e6 / iterations;
    }

    static double Median(double[] values) {
        var sorted = (double[])values.Clone();
        Array.Sort(sorted);
        int mid = sorted.Length / 2;
        return sorted.Length % 2 == 1 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
    }

    public static int Main(string[] args) {
        if (args.Length < 1 || args.Length > 3) {
            Console.Error.WriteLine("usage: mono Dirivodiv.exe BYTES-FILE [ITERATIONS [REPETITIONS]]");
            return 2;
        }
        int iterations = args.Length > 1 ? int.Parse(args[1]) : 20000;
        int repetitions = args.Length > 2 ? int.Parse(args[2]) : 5;

        // The fixtures' mid-game record, the one our benchmark reads.
        PlayerData data = Generate.MidGame();
        var formatter = new BinaryFormatter();
        // One stream reused for every write, as a buffer the game would keep: the formatter's
        // cheapest form, so the ratio against it errs in its favour.
        var output = new MemoryStream();
        formatter.Serialize(output, data);
        byte[] bytes = output.ToArray();
        File.WriteAllBytes(args[0], bytes);
        var input = new MemoryStream(bytes, false);

        Action encode = () => {
            output.SetLength(0);
            formatter.Serialize(output, data);
        };
        Action decode = () => {
            input.Position = 0;
            decoded = (PlayerData)formatter.Deserialize(input);
        };

        NanosecondsPerOp(encode, iterations);
        NanosecondsPerOp(decode, iterations);
        var encodeTimes = new double[repetitions];
        var decodeTimes = new double[repetitions];
        for (int r = 0; r < repetitions; r++) {
            encodeTimes[r] = NanosecondsPerOp(encode, iterations);
            decodeTimes[r] = NanosecondsPerOp(decode, iterations);
        }
        if (decoded.puzzleStage != data.puzzleStage) {
            Console.Error.WriteLine("the record did not come back");
            return 1;
        }
        Console.WriteLine("bytes {0}", bytes.Length);
        Console.WriteLine("encode_ns {0:F0}", Median(encodeTimes));
        Console.WriteLine("decode_ns {0:F0}", Median(decodeTimes));
        return 0;
    }
}
