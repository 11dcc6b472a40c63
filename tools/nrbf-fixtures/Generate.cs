// Writes the save-file fixtures for the NRBF codec tests with the real .NET binary formatter.
// Compiled once per class layout (see generate.sh); every build is an assembly named Dirivodiv,
// so each stream carries the same library name as the game's own save file.
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

#if LAYOUT_REORDERED
// Same members as the game's record, declared in another order.
[Serializable]
public class PlayerData {
    public TimeSpan playTime;
    public bool[] stampAchievement = new bool[30];
    public int language;
    public bool[] collectedStamps = new bool[20];
    public bool gameCompleted;
    public bool[] foundMrTumnilAchievement = new bool[30];
    public int puzzleStage;
    public bool[] tutorial = new bool[5];
}
#elif LAYOUT_MISSING
// An older record without language and stampAchievement.
[Serializable]
public class PlayerData {
    public bool[] collectedStamps = new bool[20];
    public bool[] tutorial = new bool[5];
    public bool gameCompleted;
    public int puzzleStage;
    public TimeSpan playTime;
    public bool[] foundMrTumnilAchievement = new bool[30];
}
#elif LAYOUT_EXTRA
// A newer record with members the game does not know, of every kind the codec models.
[Serializable]
public class PlayerData {
    public bool[] collectedStamps = new bool[20];
    public string nickname;
    public bool[] tutorial = new bool[5];
    public bool gameCompleted;
    public int puzzleStage;
    public int language;
    public TimeSpan playTime;
    public bool[] foundMrTumnilAchievement = new bool[30];
    public bool[] stampAchievement = new bool[30];
    public long coins;
    public double musicVolume;
    public int[] hintsUsed;
    public string nicknameAgain;
    public long[] unlockTimes;
    public double[] bestTimes;
    public string notes;
    public string notesAgain;
    public string motto;
}
#else
[Serializable]
public class PlayerData {
    public bool[] collectedStamps = new bool[20];
    public bool[] tutorial = new bool[5];
    public bool gameCompleted;
    public int puzzleStage;
    public int language;
    public TimeSpan playTime;
    public bool[] foundMrTumnilAchievement = new bool[30];
    public bool[] stampAchievement = new bool[30];
}
#endif

public static class Generate {
    static string outDir;

    static void Save(string name, PlayerData data) {
        var formatter = new BinaryFormatter();
        using (var file = File.Create(Path.Combine(outDir, name + ".bin"))) {
            formatter.Serialize(file, data);
        }
        File.WriteAllText(Path.Combine(outDir, name + ".txt"), Describe(data), new UTF8Encoding(false));
        Console.WriteLine("wrote " + name);
    }

    // One line per member in the formatter's own member order, so the text matches the stream.
    static string Describe(PlayerData data) {
        var text = new StringBuilder();
        text.Append("class ").Append(typeof(PlayerData).FullName).Append('\n');
        text.Append("library ").Append(typeof(PlayerData).Assembly.FullName).Append('\n');
        foreach (MemberInfo member in FormatterServices.GetSerializableMembers(typeof(PlayerData))) {
            var field = (FieldInfo)member;
            text.Append("member ").Append(field.Name).Append(' ');
            text.Append(DescribeValue(field.GetValue(data))).Append('\n');
        }
        return text.ToString();
    }

    static string DescribeValue(object value) {
        if (value is bool) return "bool " + ((bool)value ? "1" : "0");
        if (value is int) return "int32 " + value;
        if (value is long) return "int64 " + value;
        if (value is double) return "double " + Bits((double)value);
        if (value is TimeSpan) return "timespan " + ((TimeSpan)value).Ticks;
        if (value is string) return "string " + value;
        if (value is bool[]) return Join("bool[]", Array.ConvertAll((bool[])value, b => b ? "1" : "0"));
        if (value is int[]) return Join("int32[]", Array.ConvertAll((int[])value, i => i.ToString()));
        if (value is long[]) return Join("int64[]", Array.ConvertAll((long[])value, i => i.ToString()));
        if (value is double[]) return Join("double[]", Array.ConvertAll((double[])value, Bits));
        throw new InvalidOperationException("no text form for " + value);
    }

    // Doubles as their bit pattern, so the tests compare them exactly.
    static string Bits(double d) {
        return "0x" + BitConverter.DoubleToInt64Bits(d).ToString("X16");
    }

    static string Join(string type, string[] items) {
        return items.Length == 0 ? type : type + " " + string.Join(" ", items);
    }

    internal static bool[] Flags(int length, params int[] set) {
        var flags = new bool[length];
        foreach (int i in set) flags[i] = true;
        return flags;
    }

    static bool[] All(int length) {
        var flags = new bool[length];
        for (int i = 0; i < length; i++) flags[i] = true;
        return flags;
    }

#if !(LAYOUT_REORDERED || LAYOUT_MISSING || LAYOUT_EXTRA)
    // Play in progress; bench/mono/CodecBench.cs times the formatter on this record.
    internal static PlayerData MidGame() {
        return new PlayerData {
            collectedStamps = Flags(20, 0, 1, 2, 4, 6), tutorial = Flags(5, 0, 1, 2), puzzleStage = 7,
            language = 1, playTime = new TimeSpan(0, 1, 23, 45, 678),
            foundMrTumnilAchievement = Flags(30, 1, 3, 5), stampAchievement = Flags(30, 1, 2),
        };
    }
#endif

    public static int Main(string[] args) {
        outDir = args.Length > 0 ? args[0] : ".";
        Directory.CreateDirectory(outDir);
#if LAYOUT_REORDERED
        Save("reordered", new PlayerData {
            playTime = TimeSpan.FromMinutes(42), stampAchievement = Flags(30, 2, 29), language = 1,
            collectedStamps = Flags(20, 0, 3, 7), puzzleStage = 9, tutorial = Flags(5, 0, 1),
            foundMrTumnilAchievement = Flags(30, 4),
        });
#elif LAYOUT_MISSING
        Save("missing_members", new PlayerData {
            collectedStamps = Flags(20, 1, 2), tutorial = Flags(5, 0), puzzleStage = 3,
            playTime = TimeSpan.FromSeconds(95.5),
        });
#elif LAYOUT_EXTRA
        // Repeated strings: once after other values, once right after itself; Mono numbers the
        // two cases differently. The long one needs a two-byte length prefix.
        const string name = "Mira \u7c73\u62c9 \u2713";
        string notes = new string('n', 200);
        Save("extra_members", new PlayerData {
            collectedStamps = Flags(20, 5), nickname = name, tutorial = Flags(5, 2), puzzleStage = 12,
            playTime = new TimeSpan(1), foundMrTumnilAchievement = Flags(30, 0, 29), coins = long.MinValue,
            musicVolume = 0.75, hintsUsed = new int[] { 0, -1, int.MaxValue, int.MinValue },
            nicknameAgain = name, unlockTimes = new long[] { long.MaxValue, 0, -5 },
            bestTimes = new double[] { -0.0, 1e-300, double.PositiveInfinity, double.NaN },
            notes = notes, notesAgain = notes, motto = "",
        });
#else
        Save("fresh", new PlayerData());
        Save("mid_game", MidGame());
        var finished = new PlayerData {
            collectedStamps = Flags(20, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10), tutorial = Flags(5, 0, 1, 2),
            gameCompleted = true, puzzleStage = 0, playTime = new TimeSpan(3, 4, 5, 6),
            foundMrTumnilAchievement = All(30), stampAchievement = All(30),
        };
        Save("finished", finished);
        Save("extreme_max", new PlayerData {
            collectedStamps = All(20), tutorial = All(5), gameCompleted = true, puzzleStage = int.MaxValue,
            language = int.MaxValue, playTime = TimeSpan.MaxValue,
            foundMrTumnilAchievement = All(30), stampAchievement = All(30),
        });
        Save("extreme_min", new PlayerData {
            puzzleStage = int.MinValue, language = -1, playTime = TimeSpan.MinValue,
        });
        Save("negative_time", new PlayerData {
            puzzleStage = 1, playTime = TimeSpan.FromSeconds(-90),
        });
        // Lengths other than the constructor's: a loaded record keeps what it was written with.
        Save("odd_lengths", new PlayerData {
            collectedStamps = new bool[0], tutorial = Flags(1, 0), puzzleStage = 2,
            foundMrTumnilAchievement = Flags(300, 0, 128, 299), stampAchievement = Flags(11, 10),
        });
#endif
        return 0;
    }
}
