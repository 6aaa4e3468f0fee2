// Feeds arbitrary bytes to the struct readers: as a customization struct file
// (single struct and array, for a two-string struct and for one with every
// property kind) and, decoded as UTF-16 little-endian text, to the JSON
// struct converter. Nothing may crash, a failed read changes nothing, and
// whatever reads writes out and reads back to the same text.

#include "JsonTestTypes.h"
#include "JsonObjectConverter.h"
#include "Utilities/FileBlueprintFunctionLibrary.h"

#include "HAL/FileManager.h"
#include "UObject/UObjectGlobals.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
	void Require(bool bCondition)
	{
		if (!bCondition) __builtin_trap();
	}

	template <typename T>
	std::unique_ptr<FProperty> MakeProperty()
	{
		return std::unique_ptr<FProperty>(QLX::CreateProperty<T>(FName(TEXT("Value")), 0, CPF_None));
	}

	struct FFixture
	{
		FFixture()
		{
			ProcessNewlyLoadedUObjects();
			// Refused input logs; the fuzzer would drown in it.
			LogJson.SetVerbosity(ELogVerbosity::NoLogging);
			LogTemp.SetVerbosity(ELogVerbosity::NoLogging);
			LogFileManager.SetVerbosity(ELogVerbosity::NoLogging);

			std::string Template = (std::filesystem::temp_directory_path() / "qlx-struct-fuzz-XXXXXX").string();
			Require(mkdtemp(Template.data()) != nullptr);
			Dir = Template;
			File = FString(Dir + "/input.ini");
		}
		~FFixture()
		{
			std::error_code Error;
			std::filesystem::remove_all(Dir, Error);
		}

		std::string Dir;
		FString File;
		std::unique_ptr<FProperty> Simple = MakeProperty<FTestStructSerialization>();
		std::unique_ptr<FProperty> SimpleArray = MakeProperty<TArray<FTestStructSerialization>>();
		std::unique_ptr<FProperty> Rich = MakeProperty<FJsonTestAll>();
		std::unique_ptr<FProperty> RichArray = MakeProperty<TArray<FJsonTestAll>>();
	};

	FFixture& Fixture()
	{
		static FFixture Instance;
		return Instance;
	}

	FString Condensed(const FJsonTestAll& Value)
	{
		FString Text;
		Require(FJsonObjectConverter::UStructToJsonObjectString(Value, Text, 0, 0, 0, nullptr, false));
		return Text;
	}

	// What reads must write, and read back to the same text.
	void CheckStable(const FJsonTestAll& Value)
	{
		const FString Text = Condensed(Value);
		FJsonTestAll Again;
		Require(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Again));
		Require(Condensed(Again).Equals(Text, ESearchCase::CaseSensitive));
	}

	void ReadFiles(FFixture& F)
	{
		using FLibrary = UFileBlueprintFunctionLibrary;
		const FTestStructSerialization Marker{TEXT("marker"), TEXT("marker")};

		FTestStructSerialization Single = Marker;
		if (!FLibrary::ReadStructFromFile_Internal(F.File, F.Simple.get(), &Single))
		{
			Require(Single.PrimaryId.Equals(Marker.PrimaryId, ESearchCase::CaseSensitive) && Single.Path.Equals(Marker.Path, ESearchCase::CaseSensitive));
		}

		TArray<FTestStructSerialization> Many = {Marker};
		if (!FLibrary::ReadStructsFromFile_Internal(F.File, static_cast<FArrayProperty*>(F.SimpleArray.get()), &Many))
		{
			Require(Many.Num() == 1);
		}

		FJsonTestAll RichValue;
		if (FLibrary::ReadStructFromFile_Internal(F.File, F.Rich.get(), &RichValue)) CheckStable(RichValue);

		TArray<FJsonTestAll> RichValues;
		if (FLibrary::ReadStructsFromFile_Internal(F.File, static_cast<FArrayProperty*>(F.RichArray.get()), &RichValues))
		{
			for (const FJsonTestAll& Value : RichValues) CheckStable(Value);
		}
		else
		{
			Require(RichValues.Num() == 0);
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size > 64 * 1024) return 0;
	FFixture& F = Fixture();
	{
		std::ofstream Out(F.Dir + "/input.ini", std::ios::binary | std::ios::trunc);
		Out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
	}
	ReadFiles(F);

	// The same bytes as text, straight to the converter.
	std::u16string Units(Size / 2, u'\0');
	for (size_t Index = 0; Index < Units.size(); ++Index)
	{
		Units[Index] = static_cast<char16_t>(Data[Index * 2] | (Data[Index * 2 + 1] << 8));
	}
	FJsonTestAll Value;
	if (FJsonObjectConverter::JsonObjectStringToUStruct(FString(std::move(Units)), &Value)) CheckStable(Value);
	return 0;
}
